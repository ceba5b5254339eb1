#pragma once

#include <string>
#include <string_view>

// Letter tests and case mapping on Unicode scalars, for fill lists and words.
namespace orlith_engine::fill::letters {

bool is_lower(char32_t c) noexcept;
bool is_upper(char32_t c) noexcept;
bool is_alphabetic(char32_t c) noexcept;
// Alphabetic or Numeric.
bool is_alphanumeric(char32_t c) noexcept;

// Full Unicode case mapping of the whole text (ß becomes SS).
std::string to_upper(std::string_view text);

}  // namespace orlith_engine::fill::letters
