#pragma once

#include <string>
#include <string_view>

namespace orlith_ui::widgets {

// Whether shortcut hints are written the macOS way; the application runs elsewhere.
inline constexpr bool MAC_SHORTCUT_HINTS = false;

// `text` with its shortcut hints in the platform's notation. Hints come written
// either way, "⌘⇧S" or "Cmd+Shift+S": on macOS both read "⌘⇧S", elsewhere
// "Ctrl+Shift+S", with Option (⌥) read as Alt. The rest of the text is kept.
std::string shortcut_text(std::string_view text, bool mac = MAC_SHORTCUT_HINTS);

}  // namespace orlith_ui::widgets
