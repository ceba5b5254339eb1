#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

// The cell editor's commit and the text-box editor come with their own work.
// Until then an edit opens with its text and commits by closing.

void SheetApp::begin_edit(std::optional<std::string> text, bool in_formula_bar) {
    const auto* doc = session.active_doc();
    if (doc == nullptr) return;
    editor::EditState edit;
    edit.text = text.value_or("");
    edit.sheet = static_cast<std::uint32_t>(doc->wb->active_sheet);
    edit.cell = doc->sel.active;
    edit.in_formula_bar = in_formula_bar;
    edit.want_focus = true;
    editor = std::move(edit);
}

Outcome<void> SheetApp::commit_edit() {
    editor.reset();
    return {};
}

Outcome<void> SheetApp::commit_text_box_edit() {
    text_box_edit.reset();
    return {};
}

}  // namespace orlith_ui
