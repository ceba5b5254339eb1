/*
 * Places the outline's level buttons, group toggles and brackets in the gutters beside the cells,
 * and finds the button under a point. One routine, lay_out, serves rows and columns alike: Dir
 * holds the edges of one direction, with a level axis across the gutter and a line axis along the
 * cells. hit() computes the layout afresh from the same geometry and sheet instead of keeping one.
 * Dir only borrows both by pointer, so they must outlive it.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "orlith_ui/outline/outline.h"

namespace orlith_ui::outline {

namespace {

constexpr float LEVEL_INSET = 2;
// Neighbouring level buttons are 4 apart, since their side is the unit less 4. Slack of 1.5 on
// both sides uses 3 of that, so their hit areas do not meet.
constexpr float HIT_SLACK = 1.5f;

float side_of(float u) noexcept { return std::max(u - 4, 7.0f); }

gui::Rect square(gui::Vec2 centre, float side) noexcept {
    return {{centre.x - side / 2, centre.y - side / 2}, {centre.x + side / 2, centre.y + side / 2}};
}

// A point from its level-axis and line-axis positions.
gui::Vec2 at(const Dir& d, float level_pos, float line_pos) noexcept {
    return d.rows ? gui::Vec2{level_pos, line_pos} : gui::Vec2{line_pos, level_pos};
}

float line_start(const Dir& d, std::uint32_t line) noexcept { return d.rows ? d.geo->y(line) : d.geo->x(line); }

// The first line of the group that shows: its frozen lines, then the scrolled ones from the pane's top.
std::optional<std::pair<std::uint32_t, float>> first_shown(const Dir& d, std::uint32_t first, std::uint32_t last) {
    for (std::uint32_t line = first; line <= last && line < d.frozen_lines; ++line)
        if (const auto v = d.visible(line)) return std::pair{line, v->first};
    const std::uint32_t top = d.rows ? d.geo->row_at(d.scroll_start) : d.geo->col_at(d.scroll_start);
    // Starting at the first scrolled line in view spares a walk over the lines of a long group
    // that lie above it.
    for (std::uint32_t line = std::max({first, d.frozen_lines, top}); line <= last; ++line) {
        if (line_start(d, line) >= d.band_end) break;  // every later line starts further on
        if (const auto v = d.visible(line)) return std::pair{line, v->first};
        // If `last` is the largest index, the increment would wrap to 0 and the loop would never
        // end.
        if (line == std::numeric_limits<std::uint32_t>::max()) break;
    }
    return std::nullopt;
}

void lay_out(const Dir& d, const grid::Outline& outline, float u, Layout& out) {
    const std::uint8_t deepest = outline.max_level;
    // Buttons run to one past the deepest level and the level is stored in 8 bits, so 254 is the
    // largest depth that fits.
    if (deepest < 1 || deepest > 254) return;
    const float side = side_of(u);
    // There is one button more than there are levels: a depth of 2 gives buttons 1, 2 and 3.
    for (int level = 1; level <= deepest + 1; ++level) {
        // Centres the button in its level's strip: with a unit of 19, level 2 lies 28.5 past the
        // origin.
        const float pos = d.level_origin + (static_cast<float>(level) - 0.5f) * u;
        out.buttons.push_back({ShowLevel{static_cast<std::uint8_t>(level), d.rows}, square(at(d, pos, d.cross), side)});
    }
    // Lines before `top` (past the frozen ones) and after `bottom` never show.
    const std::uint32_t top = d.rows ? d.geo->row_at(d.scroll_start) : d.geo->col_at(d.scroll_start);
    const std::uint32_t bottom = d.rows ? d.geo->row_at(d.band_end) : d.geo->col_at(d.band_end);
    for (const auto& g : outline.groups) {
        if (g.start >= d.frozen_lines && std::uint64_t{g.end} + 1 < top) continue;
        if (g.start > bottom) continue;
        const float pos = d.level_origin + (static_cast<float>(g.level) - 0.5f) * u;
        // A group that runs to the largest index has no line after it to hold a toggle, and g.end
        // + 1 would wrap to 0.
        const bool has_summary = g.end != std::numeric_limits<std::uint32_t>::max();
        std::optional<float> button_centre;
        if (has_summary)
            if (const auto v = d.visible(g.end + 1)) {
                // The middle of the part in view, so the toggle shifts as its line is cut off at
                // an edge.
                button_centre = (v->first + v->second) / 2;
                out.buttons.push_back(
                    {Toggle{d.rows, g.start, g.end, g.level, g.hidden}, square(at(d, pos, *button_centre), side)});
            }
        // A collapsed group keeps its toggle but gets no bracket.
        if (g.hidden) continue;
        const auto start = first_shown(d, g.start, g.end);
        if (!start) continue;
        // The bracket stops at the near edge of the toggle. Without a toggle in view it runs to
        // the line after the group or the end of the band, whichever comes first.
        const float end = button_centre ? *button_centre - side / 2
                                        : std::min(has_summary ? line_start(d, g.end + 1) : d.band_end, d.band_end);
        if (end <= start->second) continue;
        Bracket b{d.rows, at(d, pos, start->second + 0.5f), at(d, pos, end), std::nullopt};
        // The tick marks the group's true start, so it is left out when the first line is scrolled
        // away or partly cut off.
        if (start->first == g.start && std::abs(start->second - line_start(d, g.start)) <= 0.5f)
            b.tick = {at(d, pos, start->second + 0.5f), at(d, pos + side / 2, start->second + 0.5f)};
        out.brackets.push_back(b);
    }
}

}  // namespace

Dir Dir::of(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, bool rows) {
    const gui::Rect& c = geo.cells;
    Dir d;
    d.rows = rows;
    d.geo = &geo;
    d.sheet = &sheet;
    if (rows) {
        d.frozen_start = c.min.y;
        d.scroll_start = c.min.y + geo.frozen_height;
        d.band_end = c.max.y;
        d.frozen_lines = geo.frozen_rows;
        d.level_origin = geo.rect.min.x + LEVEL_INSET;
        // Level buttons are centred on the header strip across from their gutter, or on the other
        // direction's gutter when that header has no size.
        d.cross = c.min.y - (geo.col_header_height > 0 ? geo.col_header_height : geo.col_gutter) / 2;
    } else {
        d.frozen_start = c.min.x;
        d.scroll_start = c.min.x + geo.frozen_width;
        d.band_end = c.max.x;
        d.frozen_lines = geo.frozen_cols;
        d.level_origin = geo.rect.min.y + LEVEL_INSET;
        d.cross = c.min.x - (geo.row_header_width > 0 ? geo.row_header_width : geo.row_gutter) / 2;
    }
    return d;
}

// Gives the part of a line that shows, as start and end positions, or nothing if it has no size or
// lies out of view.
std::optional<std::pair<float, float>> Dir::visible(std::uint32_t index) const {
    const float start = line_start(*this, index);
    const float size = geo->scale * (rows ? sheet->row_height(index) : sheet->col_width(index));
    if (!(size > 0)) return std::nullopt;
    // A scrolled line is cut at the scroll edge, so the part that has slid under the frozen lines
    // does not count.
    const float from = std::max(start, index < frozen_lines ? frozen_start : scroll_start);
    const float to = std::min(start + size, band_end);
    if (!(from < to)) return std::nullopt;
    return std::pair{from, to};
}

float unit(const grid::Geo& geo) noexcept { return std::round(std::max(geo.scale / 0.8f, 0.75f) * 15); }

Layout layout(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet) {
    Layout out;
    const float u = unit(geo);
    lay_out(Dir::of(geo, sheet, true), *geo.row_outline, u, out);
    lay_out(Dir::of(geo, sheet, false), *geo.col_outline, u, out);
    return out;
}

std::optional<Action> hit(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, float x, float y) {
    const gui::Rect& r = geo.rect;
    if (x < r.min.x || y < r.min.y) return std::nullopt;
    const bool in_rows = x <= r.min.x + geo.row_gutter && y <= r.max.y;
    const bool in_cols = x <= r.max.x && y <= r.min.y + geo.col_gutter;
    if (!in_rows && !in_cols) return std::nullopt;
    // The first match wins, and row buttons come before column buttons in the list.
    for (const Button& b : layout(geo, sheet).buttons) {
        const gui::Rect g = b.rect;
        if (g.min.x - HIT_SLACK <= x && x <= g.max.x + HIT_SLACK && g.min.y - HIT_SLACK <= y && y <= g.max.y + HIT_SLACK)
            return b.action;
    }
    return std::nullopt;
}

}  // namespace orlith_ui::outline
