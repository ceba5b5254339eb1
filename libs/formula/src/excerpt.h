#pragma once

#include <string>
#include <string_view>

namespace orlith_formula::detail {

// Formula text as a message quotes it: at most 100 characters, cut between two
// characters and marked with "…" when longer, so a huge formula gives a readable message.
std::string excerpt(std::string_view text);

}  // namespace orlith_formula::detail
