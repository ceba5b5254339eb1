/*
 * Paints the outline gutters from the computed layout, back to front: the two bands and their edge
 * lines, then the brackets, then the buttons with their labels on top. The clip is narrowed for
 * each bracket and button, and the caller's clip is put back at the end.
 */
#include <algorithm>

#include "orlith_ui/gui/rect.h"
#include "orlith_ui/outline/outline.h"

namespace orlith_ui::outline {

namespace {

constexpr float BUTTON_RADIUS = 1;
constexpr float MAX_LABEL_SIZE = 14;

}  // namespace

void paint(gui::Painter& painter, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet,
           const theme::Tokens& tokens) {
    if (!(geo.row_gutter > 0) && !(geo.col_gutter > 0)) return;
    const gui::Rect& r = geo.rect;
    // Kept for two uses: the narrower clips below are cut to it, and the last line restores it.
    const gui::Rect clip = painter.clip();
    const gui::Rect row_band{r.min, {r.min.x + geo.row_gutter, r.max.y}};
    const gui::Rect col_band{r.min, {r.max.x, r.min.y + geo.col_gutter}};
    painter.rect(row_band, tokens.header_bg);
    painter.rect(col_band, tokens.header_bg);
    if (geo.row_gutter > 0) {
        // Half a pixel inward keeps the line within the gutter, centred on its last pixel when the
        // edge lies on a whole one.
        const float x = r.min.x + geo.row_gutter - 0.5f;
        painter.line({x, r.min.y}, {x, r.max.y}, tokens.header_line);
    }
    if (geo.col_gutter > 0) {
        const float y = r.min.y + geo.col_gutter - 0.5f;
        painter.line({r.min.x, y}, {r.max.x, y}, tokens.header_line);
    }
    // Beside the cells only, so nothing runs into the level buttons' corner.
    const gui::Rect row_stretch =
        gui::intersect({{r.min.x, geo.cells.min.y}, {r.min.x + geo.row_gutter, r.max.y}}, clip);
    const gui::Rect col_stretch =
        gui::intersect({{geo.cells.min.x, r.min.y}, {r.max.x, r.min.y + geo.col_gutter}}, clip);
    const Layout laid = layout(geo, sheet);
    for (const Bracket& b : laid.brackets) {
        painter.set_clip(b.rows ? row_stretch : col_stretch);
        painter.line(b.from, b.to, tokens.text_muted);
        if (b.tick) painter.line(b.tick->first, b.tick->second, tokens.text_muted);
    }
    // Grows with the scale up to a cap: 0.8 gives 10, 1.0 gives 12.5, and from 1.12 on it stays at
    // 14.
    const float label_size = std::min(std::max(geo.scale / 0.8f, 0.75f) * 10, MAX_LABEL_SIZE);
    const gui::Corners round{BUTTON_RADIUS, BUTTON_RADIUS, BUTTON_RADIUS, BUTTON_RADIUS};
    for (const Button& b : laid.buttons) {
        const auto* toggle = std::get_if<Toggle>(&b.action);
        // Level buttons sit in the corner, outside both stretches, so they are clipped to the
        // whole grid instead. Toggles keep to their own stretch and are cut off there as their
        // line scrolls away.
        painter.set_clip(!toggle ? gui::intersect(r, clip) : toggle->rows ? row_stretch : col_stretch);
        painter.rect(b.rect, tokens.surface, tokens.text_muted, 1, round);
        const gui::Vec2 centre{(b.rect.min.x + b.rect.max.x) / 2, (b.rect.min.y + b.rect.max.y) / 2};
        // The anchor of one half in both directions puts the middle of the label, not its corner,
        // on `pos`.
        painter.text({.pos = centre,
                      .text = b.action.label(),
                      .font = {"ui", label_size},
                      .color = tokens.text_muted,
                      .wrap_width = 0,
                      .align = gui::TextAlign::Center,
                      .rotation = 0,
                      .anchor = {0.5f, 0.5f}});
    }
    painter.set_clip(clip);
}

}  // namespace orlith_ui::outline
