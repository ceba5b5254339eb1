#pragma once

#include <string_view>

namespace orlith_xlsx::csv {

// Comma, semicolon or tab: the candidate found on every one of the first lines, most
// often at least, then most often in all; the comma when none is.
char32_t choose_delimiter(std::string_view text, char32_t quote) noexcept;

}  // namespace orlith_xlsx::csv
