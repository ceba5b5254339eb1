#pragma once

namespace orlith_ui {

struct SheetApp;

// Whether an element open in the window (an entry, a menu, a pop-up, a dialog)
// takes Escape: only with none open does Escape stop a calculation.
bool open_element_takes_escape(const SheetApp& app);

}  // namespace orlith_ui
