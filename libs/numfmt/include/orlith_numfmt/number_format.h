#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/date.h"
#include "orlith_core/shared.h"
#include "orlith_numfmt/format_kind.h"
#include "orlith_numfmt/parse.h"
#include "orlith_numfmt/render.h"

namespace orlith_numfmt {

// A parsed code. The General format has no sections.
struct Inner {
    std::optional<std::size_t> text_section;
    std::string code;  // as given, untrimmed
    std::vector<parse::Section> sections;
    std::size_t numeric_sections = 0;  // leading sections that serve numbers, 0 to 3
    bool general = false;
};

// Display text of a value with the colour of the section used.
struct Formatted {
    std::string text;  // without the fill character
    std::optional<render::Fill> fill;
    std::optional<parse::FmtColor> color;
    bool numeric = false;  // the text shows a number
    friend bool operator==(const Formatted&, const Formatted&) = default;
};

struct FormattedNumber {
    Formatted formatted;
    bool date_overflow = false;  // not showable as a date or time: the text is "########"
};

// A shared, immutable parsed number format; copies share one Inner.
class NumberFormat {
public:
    // Never fails: a malformed code degrades to literal text.
    static NumberFormat parse(std::string_view code);

    FormatKind kind() const noexcept;
    // x must be finite; the date system serves date sections.
    FormattedNumber format_number(double x, orlith_core::date::DateSystem system) const;
    const Inner& inner() const noexcept { return *inner_; }
    std::string_view code() const noexcept { return inner_->code; }
    bool ptr_eq(const NumberFormat& other) const noexcept { return inner_.ptr_eq(other.inner_); }

private:
    explicit NumberFormat(Inner inner) : inner_(std::move(inner)) {}
    orlith_core::Shared<Inner> inner_;
};

}  // namespace orlith_numfmt
