#pragma once

#include <string>
#include <string_view>

namespace orlith_ui {

// The text after the first ": " that follows a backquote (the reason of
// "command `x` is not available right now: …"), else the whole text.
std::string clean_error(std::string_view text);

}  // namespace orlith_ui
