/*
 * Paints one rectangular pane of a sheet in layers: gridlines, fills, cell contents, borders with
 * comment marks, then sparklines and filter buttons. paint_quadrant gathers the visible lines and
 * the merged areas of the pane into a PaneJob that the helpers share. work_list paints the fills
 * and returns one Work item per visible cell or merged area, with its look already resolved, and
 * the content and edge passes then walk that same list. The order of the layers decides what
 * covers what, so moving a pass changes the picture.
 */
#include "orlith_ui/grid/paint_quadrant.h"

#include "orlith_ui/cell_pictures/cell_pictures.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "cell_marks.h"
#include "cell_text.h"
#include "filter_buttons.h"
#include "orlith_ui/grid/border.h"
#include "orlith_ui/grid/look.h"
#include "sparklines.h"
#include "visible_lines.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;

constexpr gui::Rgba MERGE_BACKGROUND = gui::Rgba::opaque(0xFFFFFF);
// Caps only the memory set aside in advance; a pane with more cells still gets all its items as
// the vector grows.
constexpr std::size_t WORK_RESERVE = 20000;

// One cell or merged area to paint.
struct Work {
    CellRef anchor;
    gui::Rect rect;
    Look look;
    std::optional<orlith_engine::cf::CfLook> cf;
    std::optional<std::size_t> merge;  // into the pane's merges
};

// Built by position in paint_quadrant, so the order of the fields matters. The helpers take it as
// const, yet can still draw and fill the cache, because painter and cf_cache are references to
// non-const objects.
struct PaneJob {
    gui::Painter& painter;
    const Geo& geo;
    const orlith_model::workbook::Workbook& book;
    std::size_t sheet_index;
    const orlith_model::sheet::Sheet& sheet;
    std::uint32_t row_first, row_last, col_first, col_last;
    orlith_engine::cf::CfCache& cf_cache;
    const theme::Tokens& tokens;
    std::vector<std::uint32_t> rows;  // the visible ones
    std::vector<std::uint32_t> cols;
    std::vector<RangeRef> merges;
    gui::Context* ctx;  // holds the picture cache; none draws placeholders
};

// Half-pixel positions, so a one-point line covers exactly one device pixel at scale 1.
float pixel_line(float at) noexcept { return std::round(at) - 0.5f; }

void paint_gridlines(const PaneJob& p) {
    if (!p.sheet.show_gridlines) return;
    const gui::Rgba color = p.tokens.gridline;
    float x0 = p.geo.x(p.col_first), x1 = p.geo.x(p.col_last + 1);
    float y0 = p.geo.y(p.row_first), y1 = p.geo.y(p.row_last + 1);
    auto vertical = [&](std::uint32_t c) {
        // A column edge at 100.3 rounds to 100 and gives 99.5, so the line covers 99 to 100.
        float x = pixel_line(p.geo.x(c));
        p.painter.line({x, y0}, {x, y1}, color, 1);
    };
    auto horizontal = [&](std::uint32_t r) {
        float y = pixel_line(p.geo.y(r));
        p.painter.line({x0, y}, {x1, y}, color, 1);
    };
    for (std::uint32_t c : p.cols) vertical(c);
    // Each column draws only its left edge, so the right end of the pane needs a line of its own.
    // Geo must therefore accept an index one past the last column, and likewise for rows below.
    vertical(p.col_last + 1);
    for (std::uint32_t r : p.rows) horizontal(r);
    horizontal(p.row_last + 1);
}

// The positions of the visible lines from `first` to `last` within `lines`.
std::pair<std::size_t, std::size_t> span_of(const std::vector<std::uint32_t>& lines, std::uint32_t first,
                                            std::uint32_t last) {
    auto from = std::ranges::lower_bound(lines, first);
    auto to = std::ranges::upper_bound(lines, last);
    return {static_cast<std::size_t>(from - lines.begin()), static_cast<std::size_t>(std::max(from, to) - lines.begin())};
}

// Fills go out as the list is made, so every fill lies under all content.
// g++ 12 under the sanitizers wrongly finds the optional look's strings
// uninitialized when a work item is moved or dropped.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
std::vector<Work> work_list(const PaneJob& p) {
    const std::size_t across = p.cols.size();
    // One slot per visible cell, row by row, holding an index into p.merges or -1 for a cell on
    // its own. Filling it once spares a search through the merges for each cell. Hidden lines have
    // no slot, so a merge covers only its visible part here.
    std::vector<std::int32_t> merge_at(p.rows.size() * across, -1);
    for (std::size_t i = 0; i < p.merges.size(); ++i) {
        const RangeRef& m = p.merges[i];
        auto [r0, r1] = span_of(p.rows, m.start.row, m.end.row);
        auto [c0, c1] = span_of(p.cols, m.start.col, m.end.col);
        for (std::size_t r = r0; r < r1; ++r)
            std::fill(merge_at.begin() + static_cast<std::ptrdiff_t>(r * across + c0),
                      merge_at.begin() + static_cast<std::ptrdiff_t>(r * across + c1), static_cast<std::int32_t>(i));
    }
    // Each line's edges once, not once per cell.
    std::vector<float> tops, bottoms, lefts, rights;
    for (std::uint32_t r : p.rows) {
        tops.push_back(p.geo.y(r));
        bottoms.push_back(tops.back() + p.sheet.row_height(r) * p.geo.scale);
    }
    for (std::uint32_t c : p.cols) {
        lefts.push_back(p.geo.x(c));
        rights.push_back(lefts.back() + p.sheet.col_width(c) * p.geo.scale);
    }
    std::vector<bool> anchored(p.merges.size(), false);
    std::vector<Work> work;
    work.reserve(std::min(merge_at.size(), WORK_RESERVE));
    for (std::size_t r = 0; r < p.rows.size(); ++r) {
        for (std::size_t c = 0; c < across; ++c) {
            Work w;
            std::int32_t m = merge_at[r * across + c];
            if (m >= 0) {
                auto i = static_cast<std::size_t>(m);
                if (anchored[i]) continue;
                anchored[i] = true;  // the first visible cell stands for the whole area
                // The anchor and rectangle are those of the whole merged area, even when its first
                // row or column is hidden or scrolled out of the pane. Value, look and comment are
                // thus always taken from the top left cell.
                w.anchor = p.merges[i].start;
                w.rect = p.geo.range_rect(p.sheet, p.merges[i]);
                w.merge = i;
            } else {
                w.anchor = {p.rows[r], p.cols[c]};
                w.rect = {{lefts[c], tops[r]}, {rights[c], bottoms[r]}};
            }
            auto [look_, cf] = look(p.book, p.sheet_index, p.sheet, w.anchor.row, w.anchor.col, p.cf_cache);
            w.look = std::move(look_);
            w.cf = std::move(cf);
            // A fill covers the gridlines under it, since paint_gridlines has already run. A plain
            // single cell paints nothing here and lets them show.
            if (w.look.fill) {
                p.painter.rect(w.rect, *w.look.fill);
            } else if (w.merge) {
                // Hides the gridlines inside the merged area.
                p.painter.rect({{w.rect.min.x + 0.5f, w.rect.min.y + 0.5f}, {w.rect.max.x - 0.5f, w.rect.max.y - 0.5f}},
                               MERGE_BACKGROUND);
            }
            work.push_back(std::move(w));
        }
    }
    return work;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

void paint_content(const PaneJob& p, const Work& w) {
    // A picture replaces all other content of the cell: value, data bar, icon and checkbox are
    // skipped, while its fill and borders still come from the other passes.
    if (p.sheet.cell_pictures->contains(w.anchor)) {
        if (p.ctx) {
            cell_pictures::paint(*p.ctx, p.painter, w.rect, p.sheet.cell_pictures->at(w.anchor));
        } else {
            cell_pictures::paint_placeholder(p.painter, w.rect);
        }
        return;
    }
    const auto value = p.sheet.value(w.anchor.row, w.anchor.col);
    if (w.cf && w.cf->bar) paint_data_bar(p.painter, w.rect, *w.cf->bar);
    float icon_indent = 0;
    if (w.cf && w.cf->icon) icon_indent = paint_cf_icon(p.painter, w.rect, *w.cf->icon, p.geo.scale);
    // Tested before the return for empty cells, because an empty cell with this format shows an
    // unticked box. Text or a number in such a cell falls through and is painted as text.
    if (w.look.style.num_fmt.code() == "checkbox" && (value.is_empty() || value.is_bool())) {
        paint_checkbox(p.painter, w.rect, value.is_bool() && value.as_bool(), p.geo.scale);
        return;
    }
    // hide_value drops only the text; the bar and icon are already painted by now.
    if (value.is_empty() || (w.cf && w.cf->hide_value)) return;
    TextPane text{p.painter, p.geo, p.book, p.sheet_index, p.sheet, p.col_first, p.col_last, p.merges, p.tokens};
    paint_cell_text(text, {w.anchor, w.rect, w.look, value, icon_indent, w.merge.has_value()});
}

struct Segment {
    gui::Vec2 from, to;
    BorderLine line;
};

// A merged area's edges take the looks of the cells along them.
void merge_edges(const PaneJob& p, const Work& w, std::vector<Segment>& out) {
    const RangeRef& m = p.merges[*w.merge];
    // Returns the borders by value, so the segments keep no tie to the look they were read from.
    auto edge_look = [&](std::uint32_t row, std::uint32_t col) {
        return look(p.book, p.sheet_index, p.sheet, row, col, p.cf_cache).first.style.borders;
    };
    // One segment per visible column, so the edge of a merged area can change its style along the
    // way. For a merge over columns 1 to 3 in a pane that starts at column 2, only columns 2 and 3
    // add segments. The top edge is read from the first row of the merge and the bottom edge from
    // the last, whether or not those rows are visible.
    auto [c0, c1] = span_of(p.cols, std::max(m.start.col, p.col_first), std::min(m.end.col, p.col_last));
    for (std::size_t i = c0; i < c1; ++i) {
        std::uint32_t c = p.cols[i];
        float left = p.geo.x(c), right = left + p.sheet.col_width(c) * p.geo.scale;
        out.push_back({{left, w.rect.min.y}, {right, w.rect.min.y}, edge_look(m.start.row, c).top});
        out.push_back({{left, w.rect.max.y}, {right, w.rect.max.y}, edge_look(m.end.row, c).bottom});
    }
    auto [r0, r1] = span_of(p.rows, std::max(m.start.row, p.row_first), std::min(m.end.row, p.row_last));
    for (std::size_t i = r0; i < r1; ++i) {
        std::uint32_t r = p.rows[i];
        float top = p.geo.y(r), bottom = top + p.sheet.row_height(r) * p.geo.scale;
        out.push_back({{w.rect.min.x, top}, {w.rect.min.x, bottom}, edge_look(r, m.start.col).left});
        out.push_back({{w.rect.max.x, top}, {w.rect.max.x, bottom}, edge_look(r, m.end.col).right});
    }
}

void paint_edges(const PaneJob& p, const Work& w) {
    const gui::Rect& r = w.rect;
    std::vector<Segment> segments;
    if (w.merge) {
        merge_edges(p, w, segments);
    } else {
        // Neighbours can each bring a line for the edge they share; the cell later in the list
        // then paints over the earlier one.
        const auto& b = w.look.style.borders;
        segments = {{r.min, {r.max.x, r.min.y}, b.top},
                    {{r.min.x, r.max.y}, r.max, b.bottom},
                    {r.min, {r.min.x, r.max.y}, b.left},
                    {{r.max.x, r.min.y}, r.max, b.right}};
    }
    // The diagonals run across the whole rectangle, so a merged area takes them from its anchor
    // alone.
    const auto& b = w.look.style.borders;
    segments.push_back({r.min, r.max, b.diag_down});
    segments.push_back({{r.min.x, r.max.y}, {r.max.x, r.min.y}, b.diag_up});
    for (const Segment& s : segments)
        if (s.line.style != BorderStyle::None)
            paint_border(p.painter, s.from, s.to, s.line.style, resolve_color(p.book, s.line.color));
    auto comment = p.sheet.comments->find(w.anchor);
    if (comment != p.sheet.comments->end()) paint_comment_mark(p.painter, r, comment->second.threaded, p.geo.scale);
}

}  // namespace

void paint_quadrant(gui::Painter& painter, const Geo& geo, const orlith_model::workbook::Workbook& book,
                    std::size_t sheet_index, const orlith_model::sheet::Sheet& sheet, std::uint32_t row_first,
                    std::uint32_t row_last, std::uint32_t col_first, std::uint32_t col_last,
                    orlith_engine::cf::CfCache& cf_cache, const theme::Tokens& tokens, gui::Context* ctx) {
    // Both ends of a range are inclusive, so a first line past the last one means an empty pane.
    if (row_first > row_last || col_first > col_last) return;
    PaneJob p{painter,    geo,      book,     sheet_index, sheet,
           row_first,  row_last, col_first, col_last,   cf_cache,
           tokens,     visible_lines(*geo.rows, row_first, row_last),
           visible_lines(*geo.cols, col_first, col_last), {}, ctx};
    // Must be complete before work_list runs and stay unchanged after it, as each Work item refers
    // to its merge by position in this list. A merge that only partly overlaps the pane is kept.
    for (const RangeRef& m : sheet.merges)
        if (m.start.row <= row_last && m.end.row >= row_first && m.start.col <= col_last && m.end.col >= col_first)
            p.merges.push_back(m);
    paint_gridlines(p);
    std::vector<Work> work = work_list(p);
    for (const Work& w : work) paint_content(p, w);
    // A second loop rather than one shared with the content, so that no cell's content can cover a
    // border painted for its neighbour.
    for (const Work& w : work) paint_edges(p, w);
    paint_sparklines(painter, geo, book, sheet_index, sheet, row_first, row_last, col_first, col_last);
    paint_filter_buttons(painter, geo, sheet, row_first, row_last, col_first, col_last);
}

}  // namespace orlith_ui::grid
