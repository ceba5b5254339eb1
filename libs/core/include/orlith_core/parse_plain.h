#pragma once

#include <optional>
#include <string_view>

#include "orlith_core/parse.h"

namespace orlith_core::parse {

// What parse_input reads from an entry of the two commonest shapes, found without
// trying the others: a plain decimal number ("-12.5") or a word of ASCII letters
// and digits starting with a letter ("K007"). None for anything else.
std::optional<Parsed> parse_plain(std::string_view text);

}  // namespace orlith_core::parse
