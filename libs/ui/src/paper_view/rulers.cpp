/*
 * Draws a horizontal ruler along the top of the grid area and a vertical one down its side, one
 * segment per visible page. paint_rulers turns each page into a RulerSegment of screen positions
 * through Axis and hands it to SegmentPainter, which fills the page and print extents and then
 * adds ticks and numbers. Right-to-left layout is handled by reflecting horizontal positions and
 * by moving the side band to the right edge. The painter's clip is shared state: each stage
 * narrows it and puts back what it found, so the order of set_clip calls matters.
 */
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/paper_view/rulers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "orlith_ui/i18n/language.h"
#include "orlith_ui/paper_view/axis.h"
#include "orlith_ui/theme/font_set.h"

namespace orlith_ui::paper_view {

namespace {

constexpr float INSET = 2;
// Distance of the border lines from the outer edges of the grid area, and also the least room
// above the grid that rulers_shown asks for.
constexpr float BORDER_AT = 17.5f;
constexpr float LABEL_SIZE = 9.5f;
// Least distance between two numbers; RulerScale::make derives the label step from it.
constexpr double LABEL_SPACING = 22;
constexpr double MIN_UNIT = 2;          // below this a ruler shows the page extents only
constexpr double MIN_TICK_SPACING = 3.5;
constexpr float WHOLE_TICK = 6, HALF_TICK = 4, QUARTER_TICK = 2.5f;
// Tolerance past the print end, so a tick that belongs exactly on the end is not lost to rounding.
constexpr float OVERRUN = 0.5f;
constexpr float MARKER_HALF = 3.5f, MARKER_DEPTH = 6;

// Every premultiplied channel at 60 %.
gui::Rgba faded(gui::Rgba c) noexcept {
    // The cast truncates, so adding 0.5 rounds to nearest: 128 gives 76.8, then 77.3, then 77.
    // Alpha shrinks with the colours because they are premultiplied by it.
    const auto scaled = [](std::uint8_t v) { return static_cast<std::uint8_t>(v * 0.6 + 0.5); };
    return {scaled(c.r), scaled(c.g), scaled(c.b), scaled(c.a)};
}

// Paints one page's stretch of a ruler. It keeps references only, so it must not outlive its
// arguments; paint_ruler_segment creates and uses it within a single statement.
class SegmentPainter {
public:
    SegmentPainter(gui::Painter& painter, const RulerSegment& s, const RulerScale& scale, const theme::Tokens& tokens)
        : painter_(painter), s_(s), scale_(scale), tokens_(tokens) {}

    void paint() {
        const gui::Rect outer = painter_.clip();
        // Intersecting with the caller's clip keeps the segment from painting outside an area the
        // caller has already narrowed.
        painter_.set_clip(gui::intersect(s_.band, outer));
        // The whole page goes first and the print extent on top, which leaves the margins showing
        // in the highlight colour.
        painter_.rect(across(s_.page_from, s_.page_to), tokens_.header_highlight);
        painter_.rect(across(s_.print_from, s_.print_to), tokens_.header_bg);
        if (scale_.unit >= MIN_UNIT) ticks();
        painter_.set_clip(outer);
    }

private:
    // Reflects a horizontal position in right-to-left layout: with a mirror axis of 600, 150
    // becomes 450. Vertical positions pass through unchanged.
    float along(float at) const noexcept { return s_.horizontal && s_.mirrored ? s_.mirror_axis - at : at; }

    // The band between two ruler positions, inset from both band edges.
    gui::Rect across(float from, float to) const noexcept {
        // Reflection reverses the order of the two ends, so they are sorted again before they form
        // a rectangle.
        const float a = along(from), b = along(to);
        const float lo = std::min(a, b), hi = std::max(a, b);
        if (s_.horizontal) return {{lo, s_.band.min.y + INSET}, {hi, s_.band.max.y - INSET}};
        return {{s_.band.min.x + INSET, lo}, {s_.band.max.x - INSET, hi}};
    }

    void ticks() {
        const double per_unit = scale_.ticks;
        const double spacing = scale_.unit / per_unit;
        // Rounded up, so the last step may land beyond the print end; the OVERRUN test in the loop
        // drops it. With 100 to cover and a spacing of 30 this gives 4, and the tick at 120 is
        // skipped.
        const double wanted = std::ceil((static_cast<double>(s_.print_to) - s_.print_from) / spacing);
        // NaN has to be replaced before the cast, since converting it to an integer is undefined.
        // The clamp turns a negative extent into 0 and bounds the loop when the extent is huge.
        const auto n = static_cast<std::int64_t>(std::clamp(std::isnan(wanted) ? 0.0 : wanted, 0.0, MAX_TICKS_PER_PAGE));
        for (std::int64_t k = 0; k <= n; ++k) {
            // Computed from k each time instead of adding up the spacing, so rounding errors do
            // not accumulate along the page.
            const double at = s_.print_from + static_cast<double>(k) * spacing;
            if (at > static_cast<double>(s_.print_to) + OVERRUN) break;
            const bool whole = k % scale_.ticks == 0;
            const std::int64_t number = k / scale_.ticks;
            // With 4 ticks per unit and a step of 2, k = 8 prints the number 2, k = 4 gets a whole
            // tick, k = 2 a half tick and k = 1 a quarter tick. The origin gets a tick and no 0.
            if (whole && k > 0 && number % scale_.step == 0) {
                label(static_cast<float>(at), number);
            } else if (whole) {
                tick(static_cast<float>(at), WHOLE_TICK);
            } else if (spacing >= MIN_TICK_SPACING) {
                // Centimetres have 2 ticks per unit, so their one fractional tick has an odd k and
                // takes the shortest length.
                tick(static_cast<float>(at), scale_.inches && k % 2 == 0 ? HALF_TICK : QUARTER_TICK);
            }
        }
    }

    void label(float at, std::int64_t number) {
        const gui::Vec2 middle{(s_.band.min.x + s_.band.max.x) / 2, (s_.band.min.y + s_.band.max.y) / 2};
        painter_.text({.pos = s_.horizontal ? gui::Vec2{along(at), middle.y} : gui::Vec2{middle.x, at},
                       .text = std::to_string(number),
                       .font = theme::ui_font(LABEL_SIZE),
                       .color = tokens_.header_text,
                       .anchor = {0.5f, 0.5f}});
    }

    // Hangs from the band's edge towards the cells.
    void tick(float at, float length) {
        const gui::Rgba colour = faded(tokens_.header_text);
        if (s_.horizontal) {
            const float inner = s_.band.max.y - INSET;
            painter_.line({along(at), inner}, {along(at), inner - length}, colour);
        } else {
            // The tick starts at the side of the band next to the cells, which is the left side
            // when the band stands at the right.
            const float inner = s_.towards_min ? s_.band.min.x + INSET : s_.band.max.x - INSET;
            painter_.line({inner, at}, {s_.towards_min ? inner + length : inner - length, at}, colour);
        }
    }

    gui::Painter& painter_;
    const RulerSegment& s_;
    const RulerScale& scale_;
    const theme::Tokens& tokens_;
};

// Converts one page's edges and margins to screen positions. The direction fields, mirrored,
// mirror_axis and towards_min, are left for the caller to set.
RulerSegment segment(const Axis& axis, std::size_t page, gui::Rect band, bool horizontal) {
    const double start = axis.page_start(page);
    return {.band = band,
            .horizontal = horizontal,
            .page_from = axis.screen(start),
            .page_to = axis.screen(start + axis.paper),
            .print_from = axis.screen(start + axis.margin_before),
            .print_to = axis.screen(start + axis.paper - axis.margin_after)};
}

// The header and footer margins' markers, pointing towards the cells.
void paint_markers(gui::Painter& painter, const Axis& down, std::size_t row, std::pair<double, double> hf,
                   gui::Rect band, bool cells_before, gui::Rgba colour) {
    const double top = down.page_start(row);
    const float base = cells_before ? band.max.x - INSET : band.min.x + INSET;
    const float tip = cells_before ? base - MARKER_DEPTH : base + MARKER_DEPTH;
    // The first margin is measured down from the page top, the second up from the page bottom.
    for (const float y : {down.screen(top + hf.first), down.screen(top + down.paper - hf.second)})
        painter.polygon({{base, y - MARKER_HALF}, {tip, y}, {base, y + MARKER_HALF}}, colour);
}

}  // namespace

RulerScale RulerScale::make(double unit, bool inches) noexcept {
    RulerScale s{.unit = unit, .ticks = inches ? 4 : 2, .inches = inches, .step = 1};
    // A unit of 10 gives ceil(2.2) = 3, so numbers stand 30 apart. Tiny, zero or NaN units skip
    // the division, whose result might not fit an int, and keep a step of 1.
    if (unit >= MIN_UNIT) s.step = std::max(1, static_cast<int>(std::ceil(LABEL_SPACING / unit)));
    return s;
}

RulerScale RulerScale::of(float print_scale, float scale, bool inches) noexcept {
    const double print = std::isnan(print_scale) ? 1.0 : std::clamp(static_cast<double>(print_scale), 0.1, 4.0);
    // A smaller print scale makes a paper inch span more of the sheet: at print scale 0.5 and view
    // scale 1 an inch is 192 and a centimetre about 75.6.
    const double inch = 96 / print * scale;
    return make(inches ? inch : inch / 2.54, inches);
}

void paint_ruler_segment(gui::Painter& painter, const RulerSegment& segment, const RulerScale& scale,
                         const theme::Tokens& tokens) {
    SegmentPainter(painter, segment, scale, tokens).paint();
}

// Both bands start from the same grid area, so they overlap in the corner where they meet.
RulerBands RulerBands::of(gui::Rect grid_area, bool rtl) noexcept {
    const gui::Rect top{grid_area.min, {grid_area.max.x, grid_area.min.y + RULER_BAND}};
    if (rtl) return {top, {{grid_area.max.x - RULER_BAND, grid_area.min.y}, grid_area.max}};
    return {top, {grid_area.min, {grid_area.min.x + RULER_BAND, grid_area.max.y}}};
}

bool rulers_shown(gui::Rect grid_area, const grid::Geo& geo) noexcept {
    return geo.page.has_value() && geo.rect.min.y - grid_area.min.y >= BORDER_AT;
}

bool ruler_in_inches() noexcept { return i18n::current() == i18n::Language::English; }

void paint_rulers(gui::Painter& painter, gui::Rect grid_area, const grid::Geo& geo, const theme::Tokens& tokens) {
    if (!rulers_shown(grid_area, geo)) return;
    // Relies on the early return above: rulers_shown has already established that the optional
    // holds a value.
    const orlith_pages::PageGrid& g = **geo.page;
    const bool rtl = geo.rtl;
    const auto [top, side] = RulerBands::of(grid_area, rtl);
    const gui::Rect outer = painter.clip();
    painter.set_clip(gui::intersect(grid_area, outer));
    painter.rect(top, tokens.bg);
    painter.rect(side, tokens.bg);

    // Sum of the grid's edges, so axis - x reflects x within it: for a grid from 100 to 500, 150
    // maps to 450.
    const float axis = geo.rect.min.x + geo.rect.max.x;
    const gui::Rect& cells = geo.cells;
    // Reflection turns the right edge of the cells into their left edge, hence max.x here.
    const float cells_left = rtl ? axis - cells.max.x : cells.min.x;
    const gui::Rect top_band{{cells_left, top.min.y}, {cells_left + cells.width(), top.max.y}};
    const gui::Rect side_band{{side.min.x, cells.min.y}, {side.max.x, cells.max.y}};
    const RulerScale scale = RulerScale::of(g.scale, geo.scale, ruler_in_inches());

    const Axis across = Axis::across(geo), down = Axis::down(geo);
    const auto [c0, c1] = across.visible(cells.width(), MAX_RULER_PAGES);
    for (std::size_t c = c0; c <= c1; ++c) {
        RulerSegment s = segment(across, c, top_band, true);
        s.mirrored = rtl;
        s.mirror_axis = axis;
        paint_ruler_segment(painter, s, scale, tokens);
    }
    const auto [r0, r1] = down.visible(cells.height(), MAX_RULER_PAGES);
    // paint_markers draws against the full side band and sets no clip of its own, so this clip
    // keeps the markers level with the cells. Each segment restores it when done.
    painter.set_clip(gui::intersect(side_band, gui::intersect(grid_area, outer)));
    for (std::size_t r = r0; r <= r1; ++r) {
        RulerSegment s = segment(down, r, side_band, false);
        s.towards_min = rtl;
        paint_ruler_segment(painter, s, scale, tokens);
        paint_markers(painter, down, r, g.hf_margins, side, rtl, tokens.header_text);
    }

    // Widened again so the border lines run the full length of the grid area; drawn last, they lie
    // over the bands.
    painter.set_clip(gui::intersect(grid_area, outer));
    const float line_y = grid_area.min.y + BORDER_AT;
    const float line_x = rtl ? grid_area.max.x - BORDER_AT : grid_area.min.x + BORDER_AT;
    painter.line({grid_area.min.x, line_y}, {grid_area.max.x, line_y}, tokens.header_line);
    painter.line({line_x, grid_area.min.y}, {line_x, grid_area.max.y}, tokens.header_line);
    painter.set_clip(outer);
}

}  // namespace orlith_ui::paper_view
