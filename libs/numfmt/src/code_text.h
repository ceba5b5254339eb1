#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orlith_numfmt/parse.h"

// Character helpers shared by the tokenizer and the bracket reader.
namespace orlith_numfmt::parse::detail {

bool is_currency_symbol(char32_t c) noexcept;
bool holds_currency_symbol(std::string_view text) noexcept;

// A count of letters as stored in a date part.
constexpr std::uint8_t capped_count(std::size_t n) noexcept { return n > 255 ? 255 : static_cast<std::uint8_t>(n); }

// Reads the content of one [...] bracket into the section being tokenized.
void read_bracket(std::string_view content, Raw& raw);

}  // namespace orlith_numfmt::parse::detail
