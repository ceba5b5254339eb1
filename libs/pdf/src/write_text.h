#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "orlith_pdf/page.h"

// The text functions appending to a buffer, for the operations that build
// content streams without a string per number.
namespace orlith_pdf::detail {

void append_n(std::string& out, float value);
void append_count(std::string& out, std::uint64_t count);
// Numbers each followed by a blank ("72 670 100 50 ").
void append_numbers(std::string& out, std::initializer_list<float> values);
void append_rgb_op(std::string& out, Rgb color, bool stroke);
void append_pdf_string(std::string& out, std::string_view text);
// Four upper-case hexadecimal digits.
void append_hex4(std::string& out, std::uint32_t value);
// A hexadecimal string of UTF-16BE after a byte-order mark, angle brackets included.
void append_utf16_text(std::string& out, std::string_view text);
void append_dash_values(std::string& out, std::span<const float> pattern);

}  // namespace orlith_pdf::detail
