#include "object_gestures.h"

#include <algorithm>
#include <utility>

#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/chartview/slicer_click.h"
#include "orlith_ui/grid/coalesce_undo.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/object_commands.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

constexpr gui::Rgba INK = gui::Rgba::opaque(0x1F5FC9);

// Ink, slicer and eraser commands report nothing: a stroke or a filter that fails simply does not happen.
void run_quietly(SheetApp& app, Command command) { (void)app.run_command(command.id, std::move(command.params)); }

bool is_text_box(const orlith_model::sheet::Sheet& sheet, std::uint32_t id) {
    return std::ranges::any_of(sheet.shapes, [id](const auto& s) {
        return s.id == id && s.kind == orlith_model::features::ShapeKind::TextBox;
    });
}

// With the pen a drag collects points and sends them as one stroke; the eraser deletes strokes it passes.
bool ink(SheetApp& app, gui::Context& ctx, const gui::Response& r, const PressFacts& f) {
    const std::string& tool = app.session.ink_tool;
    auto& points = app.grid.ink_points;
    const bool over_cells = f.pointer && zone_at(f.geo, *f.pointer) == Zone::Cells;
    // A drag that stops anywhere else sends no stroke, and its points never join the next one.
    if (r.drag_stopped && !(over_cells && tool == "pen")) points.clear();
    if (tool.empty() || !over_cells) return false;
    ctx.cursor = gui::Cursor::Crosshair;
    if (tool == "eraser") {
        if (!r.dragged && r.clicked != gui::PointerButton::Primary) return false;
        if (auto hit = chartview::hit(f.geo, f.sheet, *f.pointer))
            if (auto erase = erase_command(f.sheet, *hit)) run_quietly(app, std::move(*erase));
        return true;
    }
    if (tool != "pen") return false;
    if (r.dragged) points.push_back(ink_point(f.geo, *f.pointer));
    if (r.drag_stopped)
        if (auto stroke = stroke_command(std::exchange(points, {}))) run_quietly(app, std::move(*stroke));
    return true;
}

bool slicer(SheetApp& app, const gui::Response& r, const PressFacts& f) {
    if (r.clicked != gui::PointerButton::Primary || r.drag_started || !f.pointer) return false;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return false;
    auto click = chartview::slicer_click(f.geo, f.sheet, *doc->wb, f.sheet_index, *f.pointer);
    if (!click) return false;
    app.selected_object = click->slicer;
    run_quietly(app, slicer_command(*click, f.modifiers.command || f.modifiers.ctrl));
    return true;
}

bool object(SheetApp& app, const gui::Response& r, const PressFacts& f, bool primary_click) {
    if (!r.drag_started && !primary_click) return false;
    std::optional<gui::Vec2> at = f.pointer;
    if (r.drag_started && r.press_origin) at = mirrored(f.geo, *r.press_origin);
    auto hit = at ? chartview::hit(f.geo, f.sheet, *at) : std::nullopt;
    if (!hit) {
        app.selected_object.reset();
        return false;
    }
    app.selected_object = hit->id;
    if (primary_click && r.double_clicked) {
        if (hit->kind == "shape" && is_text_box(f.sheet, hit->id)) app.begin_text_box_edit(hit->id, r.pointer);
        if (hit->kind == "chart") app.open_pane = "formatChart";
    }
    if (r.drag_started)
        if (auto anchor = object_anchor(f.sheet, hit->kind, hit->id))
            app.grid.gesture =
                gesture::Object{on_resize_corner(hit->rect, *at), hit->id, *at, *anchor, std::string(hit->kind)};
    return true;
}

}  // namespace

bool object_presses(SheetApp& app, gui::Context& ctx, const gui::Response& r, const PressFacts& f) {
    const bool primary_click = r.clicked == gui::PointerButton::Primary;
    return ink(app, ctx, r, f) || slicer(app, r, f) || object(app, r, f, primary_click);
}

void drag_object(SheetApp& app, const Geo& geo, const gesture::Object& drag, gui::Vec2 pointer) {
    Command step = object_drag_command(geo, drag, pointer);
    // A step the engine refuses leaves the object where the last one put it.
    (void)app.session.run(step.id, std::move(step.params));
    coalesce_last_undo(app.session);
}

void paint_ink(gui::Painter& painter, const Geo& geo, std::span<const std::pair<float, float>> points) {
    if (points.empty()) return;
    std::vector<gui::Vec2> path = ink_path(geo, points);
    if (geo.rtl)
        for (gui::Vec2& p : path) p = mirrored(geo, p);
    painter.path(std::move(path), false, INK, 2 * geo.scale);
}

}  // namespace orlith_ui::grid
