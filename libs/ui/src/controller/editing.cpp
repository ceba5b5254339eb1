#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

// The text-box editor comes with its own work; until then its edit commits by closing.
Outcome<void> SheetApp::commit_text_box_edit() {
    text_box_edit.reset();
    return {};
}

}  // namespace orlith_ui
