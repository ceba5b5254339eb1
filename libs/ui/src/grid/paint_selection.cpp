/*
 * Paints what lies over the cells of one pane while the user selects, types a formula, drags or
 * copies. paint_selection runs the layers in order: shading, formula reference boxes, the frame of
 * the last range, the outline of the active cell, the fill handle, then the gesture preview and
 * the copy marquee. It is given the pane's inclusive row and column limits, and most layers use
 * them to skip ranges that lie elsewhere. The last range is special: its shading, frame and handle
 * follow the caller's glide_rect instead of the rectangle worked out from its cells.
 */
#include "orlith_ui/grid/paint_selection.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_ui/editor/formula_refs.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using gui::Rect;
using gui::Vec2;

constexpr gui::Rgba HANDLE_RING = gui::Rgba::opaque(0xFFFFFF);
constexpr gui::Rgba FILL_PREVIEW = gui::Rgba::opaque(0x5A5A5A);
constexpr gui::Rgba MOVE_PREVIEW = gui::Rgba::opaque(0x6E6E6E);

struct PaneSpan {
    std::uint32_t row_first, row_last, col_first, col_last;

    // Both ends are inclusive, so a range that shares a single row and column with the pane
    // counts.
    bool reaches(const RangeRef& r) const noexcept {
        return r.start.row <= row_last && r.end.row >= row_first && r.start.col <= col_last && r.end.col >= col_first;
    }
    bool holds(CellRef c) const noexcept { return reaches({c, c}); }
};

bool finite(Rect r) noexcept {
    return std::isfinite(r.min.x) && std::isfinite(r.min.y) && std::isfinite(r.max.x) && std::isfinite(r.max.y);
}

bool has_area(Rect r) noexcept { return r.max.x > r.min.x && r.max.y > r.min.y; }

std::vector<Vec2> outline(Rect r) { return {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}}; }

// The parts of `r` above, below, left and right of `hole`.
void shade_around(gui::Painter& painter, Rect r, Rect hole, gui::Rgba color) {
    // A NaN or infinite edge would make the min and max below meaningless, so the hole is ignored
    // and all of `r` is shaded.
    if (!finite(hole)) {
        painter.rect(r, color);
        return;
    }
    // The parts never overlap, so a translucent colour stays even. For `r` from 0 to 100 both ways
    // and a hole from 20 to 40, the upper part is y 0 to 20, the lower y 40 to 100, and the side
    // parts fill x 0 to 20 and 40 to 100 between them. A hole fully outside `r` leaves parts that
    // together shade all of it.
    float top = std::max(r.min.y, hole.min.y), bottom = std::min(r.max.y, hole.max.y);
    const Rect parts[] = {
        {r.min, {r.max.x, std::min(r.max.y, hole.min.y)}},
        {{r.min.x, std::max(r.min.y, hole.max.y)}, r.max},
        {{r.min.x, top}, {std::min(r.max.x, hole.min.x), bottom}},
        {{std::max(r.min.x, hole.max.x), top}, {r.max.x, bottom}},
    };
    for (const Rect& part : parts)
        if (has_area(part)) painter.rect(part, color);
}

// Four 2-point bands centred on the glide rectangle's edges, closing at the corners.
void frame(gui::Painter& painter, Rect glide, gui::Rgba color) {
    // With a left edge at 100 the grown edge is 99.5 and its band runs from 98.5 to 100.5. Bands
    // are tested one by one, so a huge range draws only the sides near the clip.
    Rect g = gui::grown(glide, 0.5f);
    Rect clip = gui::grown(painter.clip(), 4);
    const Rect bands[] = {
        {{g.min.x - 1, g.min.y - 1}, {g.min.x + 1, g.max.y + 1}},
        {{g.max.x - 1, g.min.y - 1}, {g.max.x + 1, g.max.y + 1}},
        {{g.min.x - 1, g.min.y - 1}, {g.max.x + 1, g.min.y + 1}},
        {{g.min.x - 1, g.max.y - 1}, {g.max.x + 1, g.max.y + 1}},
    };
    for (const Rect& band : bands)
        if (gui::touch(band, clip)) painter.rect(band, color);
}

void gesture_preview(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                     const orlith_engine::selection::Selection& selection, const theme::Tokens& tokens,
                     const GridGesture& gesture, const PaneSpan& pane) {
    if (const auto* fill = std::get_if<GridGesture::Fill>(&gesture)) {
        if (fill->active && pane.reaches(fill->target))
            painter.path(outline(geo.range_rect(sheet, fill->target)), true, FILL_PREVIEW, 1.5f, gui::Dash{4, 3, 0});
    } else if (const auto* move = std::get_if<GridGesture::MoveCells>(&gesture)) {
        if (!move->active) return;
        // The last range is the one being moved, or the active cell when there are no ranges. The
        // differences below are one less than the size, so a single cell gives 0.
        RangeRef moved = selection.ranges.empty() ? RangeRef{selection.active, selection.active} : selection.ranges.back();
        std::uint32_t rows = moved.end.row - moved.start.row, cols = moved.end.col - moved.start.col;
        // Clamped to the sheet, so the preview shrinks at its edge: three rows dropped on the row
        // before the last give a box of two. Limiting the size before the addition also keeps the
        // unsigned sum from wrapping.
        RangeRef drop{{move->target_row, move->target_col},
                      {std::min(move->target_row + std::min(rows, orlith_core::addr::MAX_ROW), orlith_core::addr::MAX_ROW),
                       std::min(move->target_col + std::min(cols, orlith_core::addr::MAX_COL), orlith_core::addr::MAX_COL)}};
        if (pane.reaches(drop)) painter.rect(geo.range_rect(sheet, drop), std::nullopt, MOVE_PREVIEW, 2);
    } else if (const auto* columns = std::get_if<GridGesture::MoveColumns>(&gesture)) {
        if (!columns->valid) return;
        float x = geo.x(columns->target);
        painter.line({x, geo.rect.min.y}, {x, geo.rect.max.y}, tokens.accent, 3);
    }
}

// Alpha shrinks along with the colour channels, as a premultiplied colour needs. Adding 0.5 rounds
// to the nearest value: 255 times 0.12 is 30.6 and becomes 31.
gui::Rgba scaled(gui::Rgba c, float by) noexcept {
    const auto channel = [by](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(static_cast<float>(v) * by + 0.5f, 0.0f, 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

// The coloured boxes of the references of the formula being typed that lie on this sheet.
void reference_boxes(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                     const SheetApp& app, const PaneSpan& pane) {
    if (!app.editor || !app.editor->is_formula()) return;
    for (const editor::RefSpan& ref : editor::formula_refs(app.editor->text)) {
        // Sheet names are compared without regard to ASCII case. A reference without a sheet name
        // passes this test.
        if (ref.sheet && !orlith_core::utf8::eq_ignore_ascii_case(*ref.sheet, sheet.name)) continue;
        const RangeRef range{{ref.first_row, ref.first_col}, {ref.last_row, ref.last_col}};
        if (!pane.reaches(range)) continue;
        const gui::Rgba color = editor::REF_COLORS[ref.color];
        const Rect r = geo.range_rect(sheet, range);
        painter.rect(r, scaled(color, 0.12f));
        // The inset is half the line width, which keeps a centred stroke inside the range.
        painter.rect(gui::grown(r, -0.75f), std::nullopt, color, 1.5f);
        for (const Vec2 corner : {r.min, Vec2{r.max.x, r.min.y}, Vec2{r.min.x, r.max.y}, r.max})
            painter.rect({{corner.x - 2, corner.y - 2}, {corner.x + 2, corner.y + 2}}, color);
    }
}

// Running dashes round the ranges copied from this sheet.
void copy_marquee(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                  const theme::Tokens& tokens, const SheetApp& app, const PaneSpan& pane) {
    const auto& clip = app.session.clipboard;
    const auto* doc = app.session.active_doc();
    if (!clip || !doc || clip->uid != doc->uid || doc->wb->active_sheet_index() != clip->sheet) return;
    // clip->range decides for all the areas at once, so it has to enclose them.
    if (!pane.reaches(clip->range)) return;
    std::vector<RangeRef> ranges = clip->areas.empty() ? std::vector<RangeRef>{clip->range} : clip->areas;
    for (const RangeRef& r : ranges) {
        Rect box = gui::grown(geo.range_rect(sheet, r), -0.5f);
        std::vector<Vec2> points = outline(box);
        // The path is passed as open, so the first corner is repeated to draw the fourth side.
        points.push_back(box.min);
        painter.path(std::move(points), false, tokens.selection_border, 2, gui::Dash{4, 4, app.copy_phase});
    }
}

}  // namespace

void paint_selection(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                     const orlith_engine::selection::Selection& selection, gui::Rect glide_rect,
                     const theme::Tokens& tokens, const SheetApp& app, std::uint32_t row_first,
                     std::uint32_t row_last, std::uint32_t col_first, std::uint32_t col_last) {
    const PaneSpan pane{row_first, row_last, col_first, col_last};
    const auto& ranges = selection.ranges;
    // An active cell inside a merged area stands for the whole area, both as the hole in the
    // shading and for its own outline.
    const RangeRef active_area = sheet.merge_at(selection.active.row, selection.active.col)
                                     .value_or(RangeRef{selection.active, selection.active});
    const Rect active = geo.range_rect(sheet, active_area);

    // A lone cell needs no shading, as it would be all hole. Otherwise the active area is left out
    // of each range, so it stays readable within the selection.
    bool single_cell = ranges.size() == 1 && ranges[0].start == ranges[0].end;
    if (!single_cell)
        for (std::size_t i = 0; i < ranges.size(); ++i)
            if (pane.reaches(ranges[i]))
                shade_around(painter, i + 1 == ranges.size() ? glide_rect : geo.range_rect(sheet, ranges[i]), active,
                             tokens.selection_fill);

    reference_boxes(painter, geo, sheet, app, pane);

    if (!ranges.empty() && pane.reaches(ranges.back()) && finite(glide_rect) && finite(painter.clip()))
        frame(painter, glide_rect, tokens.selection_border);

    // The frame goes round the last range only, so with several ranges the active cell gets a thin
    // outline of its own.
    if (ranges.size() >= 2 && pane.reaches(active_area))
        painter.rect(gui::grown(active, -0.5f), std::nullopt, tokens.selection_border, 1);

    // The handle belongs to the end cell of the last range, so only the pane that holds this cell
    // draws it, and none does while an editor is open. The square of 8 under the one of 6 leaves a
    // ring of 1.
    CellRef last = ranges.empty() ? selection.active : ranges.back().end;
    if (!app.editor && pane.holds(last)) {
        Vec2 p = glide_rect.max;
        painter.rect({{p.x - 4, p.y - 4}, {p.x + 4, p.y + 4}}, HANDLE_RING);
        painter.rect({{p.x - 3, p.y - 3}, {p.x + 3, p.y + 3}}, tokens.selection_border);
    }

    gesture_preview(painter, geo, sheet, selection, tokens, app.grid.gesture, pane);
    copy_marquee(painter, geo, sheet, tokens, app, pane);
}

}  // namespace orlith_ui::grid
