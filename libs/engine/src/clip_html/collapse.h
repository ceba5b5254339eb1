#pragma once

#include <string>
#include <string_view>

namespace orlith_engine::clip_html {

// Runs of White_Space become one blank and both ends go. U+00A0 counts as
// whitespace only when asked: a decoded "&nbsp;" survives closing a cell.
std::string collapse_white_space(std::string_view text, bool nbsp_is_space);

}  // namespace orlith_engine::clip_html
