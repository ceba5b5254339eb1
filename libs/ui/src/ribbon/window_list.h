#pragma once

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// The open documents, hidden ones left out, as entries of the open menu, the
// active one ticked; a click brings that one to the front.
void window_list(SheetApp& app);

}  // namespace orlith_ui::ribbon
