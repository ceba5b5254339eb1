#pragma once

#include <string>
#include <string_view>

// Series names that are no reference: the text a part shows for one, and the name that
// text reads back as, which shows the same text again and never becomes a reference.
namespace orlith_xlsx::chartex {

// Trimmed; a quoted text without its quotes, each doubled quote inside made one.
std::string shown_literal(std::string_view name);

// The text itself, or the text quoted when showing it would change it or it reads as a
// reference or as one of a package's hidden chart names.
std::string literal_name(std::string_view shown);

}  // namespace orlith_xlsx::chartex
