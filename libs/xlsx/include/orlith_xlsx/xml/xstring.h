#pragma once

#include <string>
#include <string_view>

#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::xml {

// Replaces each escape "_xHHHH_" (lower-case x, four hexadecimal digits of any case)
// by its character, left to right without revisiting; escapes of surrogate halves stay.
std::string decode_xstring(std::string_view text);

// The plain text of a rich-text container (si, is, a comment's text): its "t"
// children and the "t" children of its "r" runs in order, escapes decoded; phonetic
// runs and properties add nothing.
std::string rich_text(const El& el);

}  // namespace orlith_xlsx::xml
