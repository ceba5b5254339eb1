/*
 * Paints the row and column headers around the cell area. The band backgrounds go down first, then
 * each pane adds its column letters and row numbers with selection highlights, and the corner,
 * edge lines and freeze marks come last, on top. One Headings object serves a whole paint, so its
 * key sets can tell which lines an earlier pane has already painted. Column and row painting
 * narrow the painter's clip, and the last step puts the starting clip back.
 */
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/grid/headings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <string>
#include <utility>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/theme/font_set.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::RangeRef;

constexpr gui::Rgba TRIANGLE = gui::Rgba::opaque(0xBEBEBE);
constexpr gui::Rgba GRIP = gui::Rgba::opaque(0x969696);

// The selection's effect on one header line: touched turns on the highlight and accent line, and
// whole picks which of the two fills is used.
struct Touch {
    bool touched = false;
    bool whole = false;  // a touching range spans the other axis entirely
};

// Goes on after the first hit, because a later range may span the whole line where an earlier one
// only crosses it. Both ends of a range are inclusive.
Touch touch(std::span<const RangeRef> selection, bool columns, std::uint32_t line) {
    Touch t;
    for (const RangeRef& r : selection) {
        const std::uint32_t from = columns ? r.start.col : r.start.row;
        const std::uint32_t to = columns ? r.end.col : r.end.row;
        if (line < from || line > to) continue;
        t.touched = true;
        const bool spans = columns ? r.start.row == 0 && r.end.row == orlith_model::sheet::ROW_COUNT - 1
                                        : r.start.col == 0 && r.end.col == orlith_model::sheet::COL_COUNT - 1;
        t.whole = t.whole || spans;
    }
    return t;
}

// Keeps references to the painter, geometry and tokens and a view of the selection, so it must not
// outlive the arguments it was built from.
class Headings {
public:
    // The clip is saved before any method replaces it. The origin lies one header width and height
    // before the cells: cells starting at (40, 20) with headers 40 wide and 20 high give (0, 0).
    Headings(gui::Painter& painter, const Geo& geo, std::span<const RangeRef> selection, const theme::Tokens& tokens)
        : painter_(painter), geo_(geo), selection_(selection), tokens_(tokens), grid_clip_(painter.clip()),
          o_{geo.cells.min.x - geo.row_header_width, geo.cells.min.y - geo.col_header_height},
          font_(theme::ui_font(heading_font_size(geo.scale))) {}

    // Has to run before the lines are painted, since these fills would cover them.
    void bands() {
        const gui::Rect& c = geo_.cells;
        painter_.rect({{c.min.x, o_.y}, {geo_.rect.max.x, c.min.y}}, tokens_.header_bg);
        painter_.rect({{o_.x, c.min.y}, {c.min.x, geo_.rect.max.y}}, tokens_.header_bg);
    }

    void columns(const Pane& pane) {
        const gui::Rect& c = geo_.cells;
        // The clip keeps a partly scrolled column from painting into the header of the pane beside
        // it.
        painter_.set_clip(gui::intersect({{pane.rect.min.x, o_.y}, {pane.rect.max.x, c.min.y}}, grid_clip_));
        const auto left = static_cast<std::int64_t>(pane.rect.min.x);
        for (std::uint32_t col = pane.first_col; col <= pane.last_col; ++col) {
            // The key pairs the column with the pane's left edge, cut to a whole number. Two panes
            // stacked above each other share that edge, so the second skips the column; a pane
            // starting elsewhere still paints it under its own clip.
            if (!col_keys_.insert({col, left}).second) continue;
            const float w = size(*geo_.cols, col);
            // A column without width gets no highlight, separator or letter.
            if (!(w > 0)) continue;
            const float x0 = geo_.x(col);
            const float x1 = x0 + w;
            const Touch t = touch(selection_, true, col);
            if (t.touched) {
                painter_.rect({{x0, o_.y}, {x1, c.min.y}}, t.whole ? tokens_.header_selected : tokens_.header_highlight);
                painter_.line({x0, c.min.y - 1}, {x1, c.min.y - 1}, tokens_.accent, 2);
            }
            // Drawn after the highlight, which would otherwise hide the separator.
            painter_.line({x1 - 0.5f, o_.y + 3}, {x1 - 0.5f, c.min.y}, tokens_.header_line);
            label({(x0 + x1) / 2, (o_.y + c.min.y) / 2}, orlith_core::addr::col_to_letters(col), t.touched);
        }
    }

    // Works as columns() does with the axes swapped: the clip follows the pane's vertical extent,
    // and the key uses its top edge, so panes side by side paint a row once.
    void rows(const Pane& pane) {
        const gui::Rect& c = geo_.cells;
        painter_.set_clip(gui::intersect({{o_.x, pane.rect.min.y}, {c.min.x, pane.rect.max.y}}, grid_clip_));
        const auto top = static_cast<std::int64_t>(pane.rect.min.y);
        for (std::uint32_t row = pane.first_row; row <= pane.last_row; ++row) {
            if (!row_keys_.insert({row, top}).second) continue;
            const float h = size(*geo_.rows, row);
            if (!(h > 0)) continue;
            const float y0 = geo_.y(row);
            const float y1 = y0 + h;
            const Touch t = touch(selection_, false, row);
            if (t.touched) {
                painter_.rect({{o_.x, y0}, {c.min.x, y1}}, t.whole ? tokens_.header_selected : tokens_.header_highlight);
                painter_.line({c.min.x - 1, y0}, {c.min.x - 1, y1}, tokens_.accent, 2);
            }
            painter_.line({o_.x + 3, y1 - 0.5f}, {c.min.x, y1 - 0.5f}, tokens_.header_line);
            // Row indexes start at 0 but are shown from 1; widening first keeps the addition from
            // wrapping.
            label({(o_.x + c.min.x) / 2, (y0 + y1) / 2}, std::to_string(std::uint64_t{row} + 1), t.touched);
        }
    }

    // Runs after all panes, so that highlights and labels cannot cover the corner, edge lines or
    // grips.
    void corner_edges_and_grips(const GridGesture& gesture) {
        // The last pane left its own narrow clip behind. Restoring it here, before the early
        // return below, also hands the painter back to the caller as it came.
        painter_.set_clip(grid_clip_);
        const gui::Rect& c = geo_.cells;
        const float w = geo_.row_header_width;
        const float h = geo_.col_header_height;
        painter_.rect({o_, c.min}, tokens_.header_bg);
        painter_.polygon({{c.min.x - 3, o_.y + 5}, {c.min.x - 3, c.min.y - 3}, {o_.x + 7, c.min.y - 3}}, TRIANGLE);
        painter_.line({o_.x, c.min.y - 0.5f}, {geo_.rect.max.x, c.min.y - 0.5f}, tokens_.header_line);
        painter_.line({c.min.x - 0.5f, o_.y}, {c.min.x - 0.5f, geo_.rect.max.y}, tokens_.header_line);
        const float xf = c.min.x + geo_.frozen_width;
        const float yf = c.min.y + geo_.frozen_height;
        const gui::Corners round{1, 1, 1, 1};
        // The grip covers 0.4 of the header, 8 points for a height of 20. freeze_handle_at uses
        // the same share, so the two must change together.
        painter_.rect({{xf - 1.5f, o_.y}, {xf + 1.5f, o_.y + 0.4f * h}}, GRIP, std::nullopt, 1, round);
        painter_.rect({{o_.x, yf - 1.5f}, {o_.x + 0.4f * w, yf + 1.5f}}, GRIP, std::nullopt, 1, round);
        const auto* freeze = std::get_if<GridGesture::Freeze>(&gesture);
        // A freeze gesture that has not been dragged yet shows no line.
        if (freeze == nullptr || !freeze->active) return;
        if (freeze->columns) {
            const float x = c.min.x + static_cast<float>(geo_.cols->start_of(freeze->boundary)) * geo_.scale;
            painter_.line({x, o_.y}, {x, c.max.y}, tokens_.accent, 2);
        } else {
            const float y = c.min.y + static_cast<float>(geo_.rows->start_of(freeze->boundary)) * geo_.scale;
            painter_.line({o_.x, y}, {c.max.x, y}, tokens_.accent, 2);
        }
    }

private:
    // Takes the distance between two neighbouring starts, so for the last line it asks the index
    // for the position just past the end. The subtraction comes before the cast to float.
    float size(const orlith_model::sheet::LineIndex& index, std::uint32_t line) const {
        return static_cast<float>(index.start_of(line + 1) - index.start_of(line)) * geo_.scale;
    }

    void label(gui::Vec2 centre, std::string text, bool touched) {
        painter_.text({.pos = centre, .text = std::move(text), .font = font_,
                       .color = touched ? tokens_.header_highlight_text : tokens_.header_text,
                       .anchor = {0.5f, 0.5f}});
    }

    gui::Painter& painter_;
    const Geo& geo_;
    std::span<const RangeRef> selection_;
    const theme::Tokens& tokens_;
    // The painter's clip at construction; each pane's clip is cut to it.
    gui::Rect grid_clip_;
    // Top-left point of the corner box, where both header bands begin.
    gui::Vec2 o_;
    gui::FontId font_;
    // A line shared by two panes (the scrolled pane and the band beside it) is painted once.
    std::set<std::pair<std::uint32_t, std::int64_t>> col_keys_, row_keys_;
};

}  // namespace

// At scale 1 this gives 1.25 * 11.5 = 14.375. Scales of 0.6 and below stay at 8.625, and from
// about 1.12 up the size is held at 16.
float heading_font_size(float scale) noexcept { return std::min(std::max(scale / 0.8f, 0.75f) * 11.5f, 16.0f); }

void paint_headings(gui::Painter& painter, const Geo& geo, std::span<const Pane> panes,
                    std::span<const RangeRef> selection, const GridGesture& gesture, const theme::Tokens& tokens) {
    Headings headings(painter, geo, selection, tokens);
    headings.bands();
    for (const Pane& pane : panes) {
        headings.columns(pane);
        headings.rows(pane);
    }
    headings.corner_edges_and_grips(gesture);
}

}  // namespace orlith_ui::grid
