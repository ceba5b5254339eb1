#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"

// The formulas of the built-in print names, read as a sheet's print settings.
namespace orlith_xlsx::read {

using Span = std::pair<std::uint32_t, std::uint32_t>;  // first and last zero-based index

struct PrintTitles {
    std::optional<Span> rows;
    std::optional<Span> cols;

    friend bool operator==(const PrintTitles&, const PrintTitles&) = default;
};

// The first range of the list, its sheet name and "$" signs dropped.
std::optional<orlith_core::addr::RangeRef> parse_print_area(std::string_view text);
// The readable ranges after the first, alike.
std::vector<orlith_core::addr::RangeRef> parse_more_print_areas(std::string_view text);

// Whole rows ("$1:$2") and whole columns ("$A:$B"); a later piece of a sort replaces an
// earlier one, and a piece that is neither is ignored.
PrintTitles parse_print_titles(std::string_view text);

}  // namespace orlith_xlsx::read
