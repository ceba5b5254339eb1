#pragma once

#include <cstddef>

// Character classes of the names a package gives tables and pivot sources, and
// how long a sheet's name may be.
namespace orlith_xlsx::write {

// The characters a sheet name may hold.
inline constexpr std::size_t SHEET_NAME_CHARS = 31;

// Alphabetic in any script (the Unicode Alphabetic property).
bool is_name_alphabetic(char32_t c) noexcept;
// A digit or other number in any script (general categories Nd, Nl and No).
bool is_name_numeric(char32_t c) noexcept;

}  // namespace orlith_xlsx::write
