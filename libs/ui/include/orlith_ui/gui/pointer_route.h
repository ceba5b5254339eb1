#pragma once

namespace orlith_ui::gui {

// Whether this frame's pointer presses are for the toolkit window being drawn.
// A press belongs to the topmost window under the pointer when the frame began
// (a pop-up, a menu or a dialog over the main window), and the windows beneath it
// do not see it. True outside a toolkit frame, and where no window is under the
// pointer while no modal pop-up blocks the rest.
bool press_reaches_current_window();

}  // namespace orlith_ui::gui
