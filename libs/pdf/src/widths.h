#pragma once

#include <array>
#include <cstdint>

namespace orlith_pdf::detail {

// Advance widths in thousandths of an em of the characters 32 to 126 in
// WinAnsiEncoding (39 is quotesingle, 96 grave).
using WidthTable = std::array<std::uint16_t, 95>;

extern const WidthTable HELVETICA_WIDTHS;
extern const WidthTable HELVETICA_BOLD_WIDTHS;
extern const WidthTable TIMES_ROMAN_WIDTHS;
extern const WidthTable TIMES_BOLD_WIDTHS;

}  // namespace orlith_pdf::detail
