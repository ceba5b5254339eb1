#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_pdf/page.h"

// The texts every number, colour and string in a PDF file is written as.
namespace orlith_pdf {

// A number as PDF text: clamped to ±10,000,000, at most three decimals, no trailing
// zeros; a value that is not finite is 0.
std::string n(float value);

// "r g b rg" for filling, "r g b RG" for stroking, each component 0 to 1.
std::string rgb_op(Rgb color, bool stroke);

// The WinAnsiEncoding byte of a character; "?" for one the encoding lacks.
std::uint8_t win_ansi(char32_t c) noexcept;

// A literal string of WinAnsi bytes, parentheses included.
std::string pdf_string(std::string_view text);

// A text string for the document's Info: the first 1024 characters, literal when
// all are printable ASCII, else UTF-16BE in hexadecimal after a byte-order mark.
std::string pdf_text_string(std::string_view text);

// The inside of a dash array ("3 2"); empty for a solid line.
std::string dash_values(std::span<const float> pattern);

// Bytes encoded for the RunLengthDecode filter, ending with the end-of-data byte 128.
std::vector<std::uint8_t> run_length(std::span<const std::uint8_t> bytes);

}  // namespace orlith_pdf
