#include <algorithm>

#include "orlith_ui/clean_error.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui {

namespace {

constexpr const char* TEXT_BOX = "Text Box";
constexpr const char* PROTECTED_SHEET = "The cell or chart you're trying to change is on a protected sheet.";
constexpr const char* NOT_ACTIVE = "The text box's worksheet is no longer active.";

}  // namespace

bool SheetApp::begin_text_box_edit(std::uint32_t shape, std::optional<gui::Vec2> caret_point) {
    if (!commit_edit()) return false;
    if (auto committed = commit_text_box_edit(); !committed) {
        message = Message{TEXT_BOX, clean_error(committed.error())};
        return false;
    }
    const auto* doc = session.active_doc();
    if (doc == nullptr) return false;
    const auto index = doc->wb->active_sheet_index();
    if (!index) return false;
    const auto& sheet = *doc->wb->sheet(*index);
    auto box = std::ranges::find_if(sheet.shapes, [shape](const auto& s) {
        return s.id == shape && s.kind == orlith_model::features::ShapeKind::TextBox;
    });
    if (box == sheet.shapes.end()) return false;
    if (sheet.protection) {
        message = Message{TEXT_BOX, PROTECTED_SHEET};
        return false;
    }
    text_box::TextBoxEdit edit;
    edit.text = edit.initial_text = box->text;
    edit.document = doc->uid;
    edit.sheet = static_cast<std::uint32_t>(*index);
    edit.shape = shape;
    edit.caret_point = caret_point;
    text_box_edit = std::move(edit);
    selected_object = shape;
    grid.gesture = grid::gesture::None{};
    grid.selecting = false;
    session.mode = orlith_engine::Mode::Edit;
    return true;
}

Outcome<void> SheetApp::commit_text_box_edit() {
    if (!text_box_edit) return {};
    text_box::TextBoxEdit edit = std::move(*text_box_edit);
    text_box_edit.reset();
    const auto* doc = session.active_doc();
    if (doc == nullptr || doc->uid != edit.document || doc->wb->active_sheet != edit.sheet) {
        text_box_edit = std::move(edit);
        return orlith_core::fail(NOT_ACTIVE);
    }
    if (edit.text != edit.initial_text) {
        if (auto written = session.run("shape.setText", {{"id", edit.shape}, {"text", edit.text}}); !written) {
            text_box_edit = std::move(edit);
            return orlith_core::fail(written.error());
        }
    }
    session.mode = orlith_engine::Mode::Ready;
    after_engine();
    return {};
}

}  // namespace orlith_ui
