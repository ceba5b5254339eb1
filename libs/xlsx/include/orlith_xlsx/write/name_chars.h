#pragma once

// Character classes of the names a package gives tables and pivot sources.
namespace orlith_xlsx::write {

// Alphabetic in any script (the Unicode Alphabetic property).
bool is_name_alphabetic(char32_t c) noexcept;
// A digit or other number in any script (general categories Nd, Nl and No).
bool is_name_numeric(char32_t c) noexcept;

}  // namespace orlith_xlsx::write
