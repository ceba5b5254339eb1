#pragma once

#include <functional>
#include <string>
#include <vector>

#include "orlith_ui/gui/frame_input.h"

namespace orlith::host {

// Puts the interface's Copy, Cut or Paste event right after every press of
// Ctrl+C, Ctrl+X or Ctrl+V among a frame's events, real or synthetic alike; a
// paste carries what `clipboard_text` reads then. With Alt the keys are no
// shortcut: AltGr arrives as Ctrl+Alt and types characters.
void add_clipboard_events(std::vector<orlith_ui::gui::Event>& events,
                          const std::function<std::string()>& clipboard_text);

}  // namespace orlith::host
