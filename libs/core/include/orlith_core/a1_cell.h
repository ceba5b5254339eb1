#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orlith_core::addr {

struct A1Cell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    bool row_absolute = false;
    bool col_absolute = false;
};

// A text that is exactly one A1 cell ("$B$3", "xfd1048576"), read in one pass; the same
// texts as parse_a1_prefix with nothing left over, leading zeros of the row included.
std::optional<A1Cell> parse_a1_cell(std::string_view text) noexcept;

}  // namespace orlith_core::addr
