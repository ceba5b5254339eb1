/*
 * Draws the editor that lies over a cell and keeps the grid from acting on presses that land on
 * it. Both entry points work out the box afresh through current_box, which gives none without an
 * open editor and an active document. While typing happens in the formula bar, the cell shows only
 * a painted copy of the text and presses go through to the grid.
 */
#include <imgui.h>

#include <cfloat>

#include "orlith_ui/formula_bar/editor_widget.h"
#include "orlith_ui/grid/editor_box.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

constexpr float INNER_X = 2;
constexpr float INNER_Y = 1;

float measure_line_width(std::string_view text, const gui::FontId& font) {
    ImFont* baked = gui::layout_font(font);
    if (baked == nullptr) return 0;
    return baked->CalcTextSizeA(font.size, FLT_MAX, 0, text.data(), text.data() + text.size()).x;
}

std::optional<EditorBox> current_box(const SheetApp& app, const Geo& geo, gui::Rect grid_clip) {
    const auto* doc = app.session.active_doc();
    if (!app.editor || doc == nullptr) return std::nullopt;
    return editor_box(*app.editor, *doc->wb, geo, grid_clip, measure_line_width);
}

}  // namespace

void yield_to_cell_editor(const SheetApp& app, const Geo& geo, gui::Rect grid_clip, gui::Response& response) {
    const bool pressing = response.clicked || response.drag_started || response.dragged || response.drag_stopped;
    if (!pressing) return;
    // The origin of the press decides, so a drag that began inside the box stays away from the
    // grid even after the pointer leaves it.
    const std::optional<gui::Vec2> at = response.press_origin ? response.press_origin : response.pointer;
    const auto box = current_box(app, geo, grid_clip);
    if (!at || !box || app.editor->in_formula_bar || !gui::contains(box->box, *at)) return;
    response.clicked.reset();
    response.double_clicked = response.drag_started = response.dragged = response.drag_stopped = false;
}

void show_cell_editor(SheetApp& app, gui::Context& ctx, const Geo& geo, gui::Painter& painter) {
    const auto box = current_box(app, geo, painter.clip());
    if (!box) return;
    const gui::Rect inner{{box->box.min.x + INNER_X, box->box.min.y + INNER_Y},
                          {box->box.max.x - INNER_X, box->box.max.y - INNER_Y}};
    if (app.editor->in_formula_bar) {
        paint_typed_text(painter, *box, inner.min, app.editor->text);
        return;
    }
    paint_editor_box(painter, *box);
    // ImGui places a child window at the cursor, so the cursor must be set before BeginChild.
    ImGui::SetCursorScreenPos({inner.min.x, inner.min.y});
    ImGui::BeginChild(editor::CELL_EDITOR_ID.data(), {inner.width(), inner.height()}, false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
    const gui::Rect outer = painter.clip();
    painter.set_clip(box->clip);
    formula_bar::editor_widget(app, gui::Surface{ctx, painter}, editor::CELL_EDITOR_ID, box->font, inner.width(),
                               false);
    painter.set_clip(outer);
    // ImGui needs EndChild after every BeginChild, whatever that returned.
    ImGui::EndChild();
}

}  // namespace orlith_ui::grid
