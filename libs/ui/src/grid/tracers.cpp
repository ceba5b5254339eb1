/*
 * Draws arrows between the active cell and the cells or ranges named in a JSON array. Each element
 * is read into a range, the range's box and middle come from the grid geometry, and an arrow joins
 * that middle to the middle of the active cell. An element that gives no range is passed over and
 * the rest are still drawn.
 */
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "orlith_core/utf8.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/grid/overlays.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::RangeRef;

constexpr gui::Rgba TRACER = gui::Rgba::opaque(0x1F5FC9);
constexpr float STROKE = 1.5f;
constexpr float DOT_RADIUS = 3;
constexpr float HEAD_LENGTH = 9;
constexpr float HEAD_HALF_WIDTH = 4;

// The reference an element points at; none for anything else, silently.
std::optional<RangeRef> element_range(const nlohmann::json& e, std::string_view sheet_name) {
    if (!e.is_object()) return std::nullopt;
    // A missing sheet, or one that is not a string, counts as the current sheet; names are
    // compared without regard to ASCII case.
    if (const auto s = e.find("sheet"); s != e.end() && s->is_string() &&
                                        !orlith_core::utf8::eq_ignore_ascii_case(s->get_ref<const std::string&>(), sheet_name))
        return std::nullopt;
    const nlohmann::json* text = nullptr;
    // A string "range" wins over "cell"; "cell" is read only when there is no such range.
    if (const auto r = e.find("range"); r != e.end() && r->is_string()) {
        text = &*r;
    } else if (const auto c = e.find("cell"); c != e.end() && c->is_string()) {
        text = &*c;
    }
    if (!text) return std::nullopt;
    return RangeRef::parse(text->get_ref<const std::string&>());
}

// The dot sits on `from` and the tip of the head on `to`. From (0, 0) to (30, 0), `u` is (1, 0),
// `n` is (0, 1) and `back` is (21, 0), so the other corners of the head are (21, 4) and (21, -4).
void arrow(gui::Painter& painter, gui::Vec2 from, gui::Vec2 to) {
    painter.line(from, to, TRACER, STROKE);
    painter.circle(from, DOT_RADIUS, TRACER);
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float length = std::hypot(dx, dy);
    // When both ends meet, a zero direction avoids dividing by 0 and the head shrinks to a point.
    const gui::Vec2 u = length > 0 ? gui::Vec2{dx / length, dy / length} : gui::Vec2{0, 0};
    const gui::Vec2 n{-u.y, u.x};
    const gui::Vec2 back{to.x - HEAD_LENGTH * u.x, to.y - HEAD_LENGTH * u.y};
    painter.polygon({to,
                     {back.x + HEAD_HALF_WIDTH * n.x, back.y + HEAD_HALF_WIDTH * n.y},
                     {back.x - HEAD_HALF_WIDTH * n.x, back.y - HEAD_HALF_WIDTH * n.y}},
                    TRACER);
}

}  // namespace

void paint_tracers(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                   orlith_core::addr::CellRef active, const nlohmann::json& arrows) {
    if (!arrows.is_array()) return;
    const gui::Rect clip = painter.clip();
    const gui::Rect a = geo.cell_rect(sheet, active.row, active.col);
    const gui::Vec2 c{(a.min.x + a.max.x) / 2, (a.min.y + a.max.y) / 2};
    for (const nlohmann::json& e : arrows) {
        const auto range = element_range(e, sheet.name);
        if (!range) continue;
        const gui::Rect r1 = geo.cell_rect(sheet, range->start.row, range->start.col);
        const gui::Rect r2 = geo.cell_rect(sheet, range->end.row, range->end.col);
        const gui::Rect box{r1.min, r2.max};
        const gui::Vec2 m{(box.min.x + box.max.x) / 2, (box.min.y + box.max.y) / 2};
        // A single cell gets no outline. A larger range is outlined once per pane, with the clip
        // cut to that pane so the box does not spill into its neighbours.
        if (range->start != range->end) {
            for (const gui::Rect& pane : geo.range_panes(*range)) {
                painter.set_clip(gui::intersect(pane, clip));
                painter.rect(box, std::nullopt, TRACER, STROKE);
            }
            // Without this the arrow, and whatever is painted later, would stay cut to the last
            // pane.
            painter.set_clip(clip);
        }
        // The key decides the direction: "range" points into the active cell, its absence points
        // away from it.
        if (e.contains("range")) {
            arrow(painter, m, c);
        } else {
            arrow(painter, c, m);
        }
    }
}

}  // namespace orlith_ui::grid
