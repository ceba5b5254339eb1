#include "orlith_ui/chartview/hit.h"

#include <algorithm>
#include <ranges>

namespace orlith_ui::chartview {

namespace {

bool inside(const gui::Rect& r, float grown, gui::Vec2 p) noexcept {
    return r.min.x - grown <= p.x && p.x <= r.max.x + grown && r.min.y - grown <= p.y && p.y <= r.max.y + grown;
}

template <typename List>
std::optional<ObjectHit> topmost(const grid::Geo& geo, const List& objects, std::string_view kind, float grown,
                                 gui::Vec2 p) {
    for (const auto& object : std::views::reverse(objects)) {
        const gui::Rect r = anchor_rect(geo, object.anchor);
        if (inside(r, grown, p)) return ObjectHit{kind, object.id, r};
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
    if (auto found = topmost(geo, sheet.slicers, "slicer", 0, pointer)) return found;
    if (auto found = topmost(geo, sheet.charts, "chart", 4, pointer)) return found;
    if (auto found = topmost(geo, sheet.images, "image", 0, pointer)) return found;
    return topmost(geo, sheet.shapes, "shape", 3, pointer);
}

}  // namespace orlith_ui::chartview
