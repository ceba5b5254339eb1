#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"

// Reference texts that pivot tables write.
namespace orlith_engine::pivot {

// The sheet name as a reference writes it: bare when it is not empty, holds only
// letters, digits (Unicode's included), "." and "_", does not begin with an
// ASCII digit and reads back bare; otherwise in apostrophes, each inside doubled.
std::string quote_sheet(std::string_view name);

// "Data!$A$1:$D$200": the quoted sheet and both corners absolute, always two.
std::string range_text(std::string_view sheet, const orlith_core::addr::RangeRef& range);

// The cells of one column at the given row offsets, as absolute references:
// runs of consecutive rows become ranges, several runs "(Data!$C$3:$C$5,Data!$C$9)".
// None for no offsets, or a row or column past 32 bits.
std::optional<std::string> rows_ref(std::string_view sheet, std::uint32_t first_row, std::uint32_t first_col,
                                    std::uint32_t col_offset, std::span<const std::uint32_t> row_offsets);

}  // namespace orlith_engine::pivot
