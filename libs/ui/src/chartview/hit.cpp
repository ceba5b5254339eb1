#include "orlith_ui/chartview/hit.h"

#include <algorithm>
#include <cstdint>

#include "orlith_model/sheet/stacking.h"

namespace orlith_ui::chartview {

namespace {

constexpr float MOST_SLACK = 4;  // the widest growth of any kind

// The last row and column an object's top-left cell may lie in and still reach the pointer: past them,
// the object starts beyond it. Spares the line lookups of most objects below or right of the pointer.
struct Reach {
    std::uint32_t row = UINT32_MAX;
    std::uint32_t col = UINT32_MAX;
};

std::uint32_t last_line(const orlith_model::sheet::LineIndex& index, float coord, float origin, std::uint32_t frozen,
                        float frozen_size, float scroll, float scale) {
    // One sheet unit of margin absorbs the rounding of the screen positions.
    const double q = static_cast<double>(coord + MOST_SLACK - origin - frozen_size) / scale + index.start_of(frozen) +
                     scroll + 1;
    return q > 0 ? index.line_at(q) : 0;
}

Reach reach(const grid::Geo& geo, gui::Vec2 p) {
    if (geo.page) return {};
    return {last_line(*geo.rows, p.y, geo.cells.min.y, geo.frozen_rows, geo.frozen_height, geo.scroll_y, geo.scale),
            last_line(*geo.cols, p.x, geo.cells.min.x, geo.frozen_cols, geo.frozen_width, geo.scroll_x, geo.scale)};
}

// Frozen lines sit apart from the scrolled ones, and a negative offset reaches back: those are measured.
bool starts_beyond(const grid::Geo& geo, const Reach& reach, const orlith_model::features::Anchor& a) noexcept {
    return (a.cell.row >= geo.frozen_rows && a.dy >= 0 && a.cell.row > reach.row) ||
           (a.cell.col >= geo.frozen_cols && a.dx >= 0 && a.cell.col > reach.col);
}

bool inside(const gui::Rect& r, float grown, gui::Vec2 p) noexcept {
    return r.min.x - grown <= p.x && p.x <= r.max.x + grown && r.min.y - grown <= p.y && p.y <= r.max.y + grown;
}

// Whether the pointer is on the object's box grown by `grown` pixels on each side.
bool reaches(const grid::Geo& geo, const Reach& reach, const orlith_model::features::Anchor& a, float grown,
             gui::Vec2 p) {
    if (starts_beyond(geo, reach, a)) return false;
    // Across first: columns rarely have sizes of their own, rows often do, so their lookup costs more.
    const float left = geo.x(a.cell.col) + a.dx * geo.scale;
    if (p.x < left - grown || p.x > left + a.width * geo.scale + grown) return false;
    return inside(anchor_rect(geo, a), grown, p);
}

template <typename T>
std::optional<ObjectHit> hit_one(const grid::Geo& geo, const Reach& reach, const T& object, std::string_view kind,
                                 float grown, gui::Vec2 p) {
    if (!reaches(geo, reach, object.anchor, grown, p)) return std::nullopt;
    return ObjectHit{kind, object.id, anchor_rect(geo, object.anchor)};
}

std::optional<ObjectHit> hit_stacked(const grid::Geo& geo, const Reach& reach, const orlith_model::sheet::Sheet& sheet,
                                     orlith_model::sheet::Stacked object, gui::Vec2 p) {
    using orlith_model::features::ObjectKind;
    switch (object.kind) {
        case ObjectKind::Slicer: return hit_one(geo, reach, sheet.slicers[object.index], "slicer", 0, p);
        case ObjectKind::Chart: return hit_one(geo, reach, sheet.charts[object.index], "chart", MOST_SLACK, p);
        case ObjectKind::Image: return hit_one(geo, reach, sheet.images[object.index], "image", 0, p);
        case ObjectKind::Shape: return hit_one(geo, reach, sheet.shapes[object.index], "shape", 3, p);
    }
    return std::nullopt;
}

}  // namespace

gui::Rect anchor_rect(const grid::Geo& geo, const orlith_model::features::Anchor& anchor) noexcept {
    const float s = geo.scale;
    const gui::Vec2 min{geo.x(anchor.cell.col) + anchor.dx * s, geo.y(anchor.cell.row) + anchor.dy * s};
    return {min, {min.x + anchor.width * s, min.y + std::max(anchor.height, 1.0f) * s}};
}

std::optional<ObjectHit> hit(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, gui::Vec2 pointer) {
    if (!inside(geo.cells, 0, pointer)) return std::nullopt;
    const Reach r = reach(geo, pointer);
    const auto order = orlith_model::sheet::stacking_order(sheet);
    // Later objects lie on top. (No std::views here: clang 14 cannot use libstdc++ 12's.)
    for (auto object = order.rbegin(); object != order.rend(); ++object)
        if (auto found = hit_stacked(geo, r, sheet, *object, pointer)) return found;
    return std::nullopt;
}

}  // namespace orlith_ui::chartview
