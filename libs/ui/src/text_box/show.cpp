#include "orlith_ui/text_box/show.h"

#include <imgui.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/editor/probes.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/text_field.h"

namespace orlith_ui::text_box {

namespace {

constexpr float INSET = 4;
constexpr float FONT_SIZE = 14;  // points at 100%, times the grid's scale

// The box less its inset, clipped to the cells, then into screen order.
gui::Rect editor_rect(const grid::Geo& geo, const orlith_model::features::Anchor& anchor) {
    const gui::Rect box = chartview::anchor_rect(geo, anchor);
    gui::Rect r{{std::max(box.min.x + INSET, geo.cells.min.x), std::max(box.min.y + INSET, geo.cells.min.y)},
                {std::min(box.max.x - INSET, geo.cells.max.x), std::min(box.max.y - INSET, geo.cells.max.y)}};
    if (geo.rtl) {
        const gui::Vec2 a = grid::mirrored(geo, r.min), b = grid::mirrored(geo, r.max);
        r = {{b.x, r.min.y}, {a.x, r.max.y}};
    }
    return r;
}

void field(gui::Surface ui, TextBoxEdit& edit, gui::Rect rect, float scale) {
    if (edit.want_focus) {
        if (edit.caret_point) widgets::place_caret_at(ui.ctx, editor::TEXT_BOX_EDITOR_ID, *edit.caret_point);
        else widgets::place_caret(ui.ctx, editor::TEXT_BOX_EDITOR_ID, 0);
    }
    widgets::TextFieldOptions options;
    options.font = gui::FontId{"cell", FONT_SIZE * scale};
    options.width = rect.width();
    options.max_chars = MAX_CHARS;
    options.wrap = true;
    options.min_height = rect.height();
    // Headless frames have no toolkit to open the child region in.
    const bool toolkit = ImGui::GetCurrentContext() != nullptr;
    if (toolkit) {
        ImGui::SetCursorScreenPos({rect.min.x, rect.min.y});
        ImGui::BeginChild(editor::TEXT_BOX_EDITOR_ID.data(), {rect.width(), rect.height()}, false,
                          ImGuiWindowFlags_NoBackground);
    }
    const gui::Rect outer = ui.painter.clip();
    ui.painter.set_clip(rect);
    (void)widgets::text_field(ui, editor::TEXT_BOX_EDITOR_ID, edit.text, options);
    ui.painter.set_clip(outer);
    if (toolkit) ImGui::EndChild();
    if (edit.want_focus) ui.ctx.request_focus(editor::TEXT_BOX_EDITOR_ID);
    edit.want_focus = false;
}

}  // namespace

void show(SheetApp& app, gui::Surface ui, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet) {
    if (!app.text_box_edit) return;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr || doc->uid != app.text_box_edit->document || doc->wb->active_sheet != app.text_box_edit->sheet)
        return;
    auto box = std::ranges::find_if(sheet.shapes, [&](const auto& s) {
        return s.id == app.text_box_edit->shape && s.kind == orlith_model::features::ShapeKind::TextBox;
    });
    if (box == sheet.shapes.end()) {
        app.text_box_edit.reset();
        app.session.mode = orlith_engine::Mode::Ready;
        return;
    }
    // Taken before the field sees them, so saving works while it has the keyboard.
    const std::optional<std::string_view> save = editor::save_keys(ui.ctx.input);
    TextBoxEdit edit = *app.text_box_edit;
    const gui::Rect rect = editor_rect(geo, box->anchor);
    if (rect.width() > 0 && rect.height() > 0) {
        edit.rect = rect;
        field(ui, edit, rect, geo.scale);
        app.text_box_edit = std::move(edit);
    }
    if (save) app.run_or_alert(*save, nlohmann::json::object());
}

}  // namespace orlith_ui::text_box
