#include "orlith_ui/grid/object_commands.h"

#include <algorithm>
#include <cmath>

#include "orlith_ui/control/params.h"

namespace orlith_ui::grid {

namespace {

using orlith_model::features::Anchor;
using orlith_model::features::ShapeKind;

constexpr float MIN_SIDE = 20;  // sheet units

template <typename List>
const Anchor* anchor_in(const List& objects, std::uint32_t id) {
    auto found = std::ranges::find(objects, id, [](const auto& object) { return object.id; });
    return found == objects.end() ? nullptr : &found->anchor;
}

// Numbers go as the float's shortest decimal, as every other gesture sends them.
nlohmann::json number(double value) { return control::position_json(static_cast<float>(value)); }

}  // namespace

std::optional<gesture::ObjectAnchor> object_anchor(const orlith_model::sheet::Sheet& sheet, std::string_view kind,
                                                   std::uint32_t id) {
    const Anchor* anchor = nullptr;
    if (kind == "slicer") anchor = anchor_in(sheet.slicers, id);
    if (kind == "chart") anchor = anchor_in(sheet.charts, id);
    if (kind == "image") anchor = anchor_in(sheet.images, id);
    if (kind == "shape") anchor = anchor_in(sheet.shapes, id);
    if (anchor == nullptr) return std::nullopt;
    return gesture::ObjectAnchor{anchor->cell, {anchor->dx, anchor->dy}, anchor->width, anchor->height};
}

bool on_resize_corner(const gui::Rect& object, gui::Vec2 point) noexcept {
    return std::hypot(point.x - object.max.x, point.y - object.max.y) < RESIZE_REACH;
}

Command object_drag_command(const Geo& geo, const gesture::Object& drag, gui::Vec2 pointer) {
    // In floats, as anchors are kept: 56 points at scale 0.8f are 70 units, not 69.999999.
    const float dx = (pointer.x - drag.press.x) / geo.scale;
    const float dy = (pointer.y - drag.press.y) / geo.scale;
    const gesture::ObjectAnchor& a = drag.anchor;
    nlohmann::json params{{"kind", drag.kind}, {"id", drag.id}};
    if (drag.resize) {
        params["width"] = number(std::max(MIN_SIDE, a.width + dx));
        params["height"] = number(std::max(MIN_SIDE, a.height + dy));
        return {"object.move", std::move(params)};
    }
    const double x = std::max(0.0, geo.cols->start_of(a.cell.col) + a.offset.x + dx);
    const double y = std::max(0.0, geo.rows->start_of(a.cell.row) + a.offset.y + dy);
    const orlith_core::addr::CellRef cell{geo.rows->line_at(y), geo.cols->line_at(x)};
    params["at"] = cell.a1();
    params["dx"] = number(x - geo.cols->start_of(cell.col));
    params["dy"] = number(y - geo.rows->start_of(cell.row));
    return {"object.move", std::move(params)};
}

std::pair<float, float> ink_point(const Geo& geo, gui::Vec2 pointer) noexcept {
    const orlith_core::addr::CellRef cell = geo.cell_at(pointer);
    const double x = (pointer.x - geo.x(cell.col)) / geo.scale + geo.cols->start_of(cell.col);
    const double y = (pointer.y - geo.y(cell.row)) / geo.scale + geo.rows->start_of(cell.row);
    return {static_cast<float>(x), static_cast<float>(y)};
}

std::vector<gui::Vec2> ink_path(const Geo& geo, std::span<const std::pair<float, float>> points) {
    std::vector<gui::Vec2> path;
    path.reserve(points.size());
    for (const auto& [x, y] : points) {
        const std::uint32_t col = geo.cols->line_at(x);
        const std::uint32_t row = geo.rows->line_at(y);
        path.push_back({geo.x(col) + static_cast<float>(x - geo.cols->start_of(col)) * geo.scale,
                        geo.y(row) + static_cast<float>(y - geo.rows->start_of(row)) * geo.scale});
    }
    return path;
}

std::optional<Command> stroke_command(std::span<const std::pair<float, float>> points) {
    if (points.size() < 2) return std::nullopt;
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [x, y] : points) list.push_back({number(x), number(y)});
    return Command{"draw.stroke", {{"points", std::move(list)}}};
}

std::optional<Command> erase_command(const orlith_model::sheet::Sheet& sheet, const chartview::ObjectHit& hit) {
    if (hit.kind != "shape") return std::nullopt;
    auto shape = std::ranges::find(sheet.shapes, hit.id, [](const auto& s) { return s.id; });
    if (shape == sheet.shapes.end() || shape->kind != ShapeKind::Ink) return std::nullopt;
    return Command{"object.delete", {{"kind", "shape"}, {"id", hit.id}}};
}

Command slicer_command(const chartview::SlicerClick& click, bool multi) {
    if (!click.item) return {"slicer.clear", {{"slicer", click.slicer}}};
    return {"slicer.toggle", {{"slicer", click.slicer}, {"value", *click.item}, {"multi", multi}}};
}

std::optional<Command> delete_command(const orlith_model::sheet::Sheet& sheet, std::uint32_t id) {
    const char* kind = anchor_in(sheet.charts, id)   ? "chart"
                       : anchor_in(sheet.images, id) ? "image"
                       : anchor_in(sheet.shapes, id) ? "shape"
                                                     : nullptr;
    if (kind == nullptr) return std::nullopt;
    return Command{"object.delete", {{"kind", kind}, {"id", id}}};
}

}  // namespace orlith_ui::grid
