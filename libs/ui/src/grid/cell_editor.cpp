#include <imgui.h>

#include <cfloat>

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

}  // namespace

void show_cell_editor(SheetApp& app, const Geo& geo, gui::Painter& painter) {
    const auto* doc = app.session.active_doc();
    if (!app.editor || doc == nullptr) return;
    const auto box = editor_box(*app.editor, *doc->wb, geo, painter.clip(), measure_line_width);
    if (!box) return;
    paint_editor_box(painter, *box);
    const gui::Rect inner{{box->box.min.x + INNER_X, box->box.min.y + INNER_Y},
                          {box->box.max.x - INNER_X, box->box.max.y - INNER_Y}};
    ImGui::SetCursorScreenPos({inner.min.x, inner.min.y});
    ImGui::BeginChild("orlith.cell_editor", {inner.width(), inner.height()}, false,
                      ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoBackground);
    // Until the editor widget lands, the entry's text is drawn as it stands.
    const gui::Rect outer = painter.clip();
    painter.set_clip(box->clip);
    painter.text(gui::shape::Text{inner.min, app.editor->text, box->font, gui::Rgba::opaque(0x000000)});
    painter.set_clip(outer);
    ImGui::EndChild();
}

}  // namespace orlith_ui::grid
