#pragma once

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/shared_str.h"
#include "orlith_core/value.h"
#include "orlith_model/features/pivot.h"

namespace orlith_model::workbook {
class Workbook;
}

// The distinct values of a pivot field. Two values are one item exactly when
// their item keys are equal: numbers by their bits (or by their date part when
// grouped), texts ignoring case, booleans, errors, and the blank.
namespace orlith_engine::pivot {

struct Source;

using orlith_core::date::DateSystem;
using orlith_core::value::Value;
using orlith_model::features::PivotDateGroup;
using orlith_model::workbook::Workbook;

struct Item {
    std::string label;   // what the report shows
    std::string folded;  // label in full Unicode lower case
    Value value;         // the cell value; the label as text for blanks and date groups
    double number = 0;   // plain number, group number, 1 for TRUE, else 0
    std::size_t first_row = 0;
    bool is_number = false;  // a plain number, not a date group
    std::uint8_t rank = 0;   // 0 number or date group, 1 text, 2 boolean, 3 error, 4 blank
};

// The item key and the item of a value (an array stands for its first element).
std::pair<std::string, Item> make_item(DateSystem system, const Value& value, PivotDateGroup group,
                                       std::string_view code, std::size_t first_row);

// The label of a value's item.
std::string item_label(const Workbook& wb, const Value& value, PivotDateGroup group, std::string_view code);

// The items of one field in the order first met, found by key.
struct FieldItems {
    std::vector<Item> items;
    std::unordered_map<std::string, std::uint32_t> keys;

    // The index of the value's item, appended when its key is new.
    std::uint32_t intern(DateSystem system, const Value& value, PivotDateGroup group, std::string_view code,
                         std::size_t first_row);

private:
    // Exact values seen so far, so a repeated value costs one lookup rather
    // than a key. It serves one date system, grouping and code; another one
    // empties it.
    struct Memo {
        DateSystem system{};
        PivotDateGroup group{};
        std::string code;
        std::unordered_map<std::uint64_t, std::uint32_t> numbers;   // by bits
        std::unordered_map<std::string_view, std::uint32_t> texts;  // views of `held`
        std::vector<orlith_core::SharedStr> held;
        // FALSE, TRUE, the error kinds, the blank.
        std::array<std::optional<std::uint32_t>, 3 + orlith_core::value::CellError::COUNT> others;
    };
    Memo memo_;
};

// The one order of items: rank, then number in IEEE-754 total order, then
// folded label byte by byte. A strict total order over a field's items.
std::strong_ordering cmp_items(const Item& a, const Item& b) noexcept;

// The labels of a column's distinct items in item order, at most `limit`;
// stops reading rows once more than 100,000 items are gathered.
std::vector<std::string> distinct_labels(const Workbook& wb, const Source& source, std::size_t column,
                                         PivotDateGroup group, std::size_t limit);

}  // namespace orlith_engine::pivot
