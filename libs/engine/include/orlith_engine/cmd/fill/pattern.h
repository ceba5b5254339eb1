#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/date.h"
#include "orlith_model/store/cell.h"

// How the values of a run of source cells go on when the run is extended.
namespace orlith_engine::fill {

namespace pattern {

// No pattern: the cells are copied.
struct Repeat {
    friend bool operator==(const Repeat&, const Repeat&) = default;
};
// `last` and `first` are the fitted line's values at the run's ends.
struct Linear {
    double last = 0;
    double first = 0;
    double step = 0;
    friend bool operator==(const Linear&, const Linear&) = default;
};
// Texts that share a prefix and a suffix around a number.
struct TextNumber {
    std::string prefix;
    std::string suffix;
    std::int64_t last = 0;
    std::int64_t first = 0;
    std::int64_t step = 0;
    std::size_t width = 1;  // digits written, zero-padded; at least 1
    friend bool operator==(const TextNumber&, const TextNumber&) = default;
};
// Entries of a list; `last` and `first` index `items`.
struct List {
    std::vector<std::string> items;
    std::size_t last = 0;
    std::size_t first = 0;
    std::int64_t step = 0;
    bool upper = false;  // the first text is written in capitals
    bool lower = false;  // the first text has no capital letter
    friend bool operator==(const List&, const List&) = default;
};
// Dates a whole number of months apart; the run's actual end values.
struct Months {
    double last = 0;
    double first = 0;
    std::int64_t months = 0;
    friend bool operator==(const Months&, const Months&) = default;
};

}  // namespace pattern

// One position of a run of source cells; an absent cell is an empty position.
struct LaneCell {
    orlith_core::addr::CellRef at;
    std::optional<orlith_model::cell::Cell> cell;
};

using CustomLists = std::vector<std::vector<std::string>>;

struct Pattern : std::variant<pattern::Repeat, pattern::Linear, pattern::TextNumber, pattern::List, pattern::Months> {
    using Repeat = pattern::Repeat;
    using Linear = pattern::Linear;
    using TextNumber = pattern::TextNumber;
    using List = pattern::List;
    using Months = pattern::Months;
    using variant::variant;

    // The pattern of a lane in sheet order. `format_code` decides whether
    // numbers are dates or times. Never fails: a lane it cannot continue repeats.
    static Pattern detect(std::span<const LaneCell> lane, const CustomLists& custom_lists,
                          orlith_core::date::DateSystem system, std::string_view format_code);
};

// The lists searched after the workbook's own, in search order.
std::span<const std::span<const std::string_view>> builtin_lists();

// A text split around its last run of ASCII digits.
struct SplitNum {
    std::string prefix;
    std::int64_t number = 0;  // never negative: a sign stays in the prefix
    std::string suffix;
    std::size_t width = 1;  // the run's length when it starts with 0, else 1

    friend bool operator==(const SplitNum&, const SplitNum&) = default;
};
// None without an ASCII digit or when the run exceeds the signed 64-bit range.
std::optional<SplitNum> split_num(std::string_view text);

// The serial date `months` later, its day clamped to the new month's length;
// a whole day. None for an invalid serial or a result outside the date system.
std::optional<double> add_months_clamped(orlith_core::date::DateSystem system, std::int64_t months, double serial);

// The words of a text: pieces between characters that are neither Unicode
// alphabetic nor numeric nor an apostrophe, empty pieces dropped.
std::vector<std::string> tokens(std::string_view text);

}  // namespace orlith_engine::fill
