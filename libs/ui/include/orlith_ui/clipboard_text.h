#pragma once

#include <string>
#include <string_view>

namespace orlith_ui {

// Every "\r\n" as "\n": how clipboard texts are kept for comparing.
std::string with_unix_line_ends(std::string_view text);

// Whether two clipboard texts are the same but for carriage returns anywhere
// and line ends at the end, as other programs rewrite them.
bool same_clipboard_text(std::string_view a, std::string_view b);

}  // namespace orlith_ui
