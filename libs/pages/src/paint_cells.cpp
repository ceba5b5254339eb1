/*
 * Paints the cells of a block onto a page. draw_block collects the merges that meet the block,
 * works out which cells need painting and then makes separate passes: fills with bars and icons,
 * then borders, and last pictures or text. Blocks up to dense_limit are examined cell by cell;
 * larger ones visit just stored and spilled cells, with row and column styles filled beforehand.
 * Merged ranges are left out of the cell walk and added afterwards as single entries. The passes
 * assume a usable block, which draw_block and the public painted_cells check first.
 */
#include "orlith_pages/paint_cells.h"

#include <algorithm>

#include "cell_text.h"
#include "line_fills.h"
#include "orlith_pages/cell_picture.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_model::style::BorderLine;
using orlith_model::style::Color;

const orlith_pdf::Rgb WHITE{255, 255, 255};

bool meets_block(const RangeRef& range, const Block& block) noexcept {
    return range.start.row <= block.last_row && range.end.row >= block.first_row &&
           range.start.col <= block.last_col && range.end.col >= block.first_col;
}

// Which cells lie in the block's merged ranges, for cells visited row by row.
class MergeSweep {
public:
    explicit MergeSweep(std::vector<RangeRef> merges) : merges_(std::move(merges)) {
        // Sorted by first row so that enter() can take up the merges in one forward walk.
        std::ranges::stable_sort(merges_, {}, [](const RangeRef& m) { return m.start.row; });
    }

    // The top-left cell of a merge counts as covered too; painted_cells adds it back together with
    // its range.
    bool covers(CellRef cell) {
        if (!row_ || *row_ != cell.row) enter(cell.row);
        return std::ranges::any_of(active_, [&](const RangeRef& m) {
            return m.start.col <= cell.col && cell.col <= m.end.col;
        });
    }

private:
    // Rows only ever grow, so a merge once left behind stays behind.
    void enter(std::uint32_t row) {
        row_ = row;
        std::erase_if(active_, [&](const RangeRef& m) { return m.end.row < row; });
        // With merges on rows 2-4 and 3-3, a jump from row 1 to row 4 takes up the first and
        // passes over the second.
        for (; next_ < merges_.size() && merges_[next_].start.row <= row; ++next_)
            if (merges_[next_].end.row >= row) active_.push_back(merges_[next_]);
    }

    std::vector<RangeRef> merges_;
    std::size_t next_ = 0;
    std::vector<RangeRef> active_;
    std::optional<std::uint32_t> row_;
};

std::vector<CellRef> dense_candidates(const Block& block, MergeSweep& sweep) {
    std::vector<CellRef> out;
    // The loops stop on equality after the body, so a last row or column at the type's maximum
    // cannot wrap. The block must have first <= last, or they would run on.
    for (std::uint32_t row = block.first_row;; ++row) {
        for (std::uint32_t col = block.first_col;; ++col) {
            if (!sweep.covers(CellRef{row, col})) out.push_back(CellRef{row, col});
            if (col == block.last_col) break;
        }
        if (row == block.last_row) break;
    }
    return out;
}

// Stored cells and spilled values only: cells that exist through a row or
// column style alone are not visited.
std::vector<CellRef> sparse_candidates(const Block& block, MergeSweep& sweep) {
    const Sheet& sheet = *block.sheet;
    const RangeRef area{{block.first_row, block.first_col}, {block.last_row, block.last_col}};
    std::vector<CellRef> out;
    for (const auto entry : sheet.cells.iter_range(area)) out.push_back(entry.pos);
    for (const auto& [anchor, range] : *sheet.spill_ranges) {
        if (!meets_block(range, block)) continue;
        for (std::uint32_t row = std::max(range.start.row, block.first_row);
             row <= std::min(range.end.row, block.last_row); ++row)
            for (std::uint32_t col = std::max(range.start.col, block.first_col);
                 col <= std::min(range.end.col, block.last_col); ++col)
                out.push_back(CellRef{row, col});
    }
    // Sorting brings equal cells together for unique and must put rows in the ascending order that
    // the sweep needs. Duplicates arise when a stored cell also lies in a spill range.
    std::ranges::sort(out);
    out.erase(std::unique(out.begin(), out.end()), out.end());
    std::erase_if(out, [&](CellRef cell) { return sweep.covers(cell); });
    return out;
}

// A test made before the full look is computed: a cell passes by its value, a spilled value, its
// style or a table over it.
bool kept(const Sheet& sheet, CellRef at) {
    const auto* cell = sheet.cells.get(at.row, at.col);
    if (cell && !cell->value.is_empty()) return true;
    if (!cell || !cell->formula) {
        const auto* spilled = sheet.spill_ranges->value_at(at.row, at.col);
        if (spilled && !spilled->is_empty()) return true;
    }
    return sheet.style_id(at.row, at.col) != 0 || sheet.table_at(at.row, at.col) != nullptr;
}

bool any_line(const orlith_model::style::Borders& b) noexcept {
    // A line with a colour of its own but no style counts as well.
    for (const BorderLine* line : {&b.left, &b.right, &b.top, &b.bottom, &b.diag_down, &b.diag_up})
        if (line->style != orlith_model::style::BorderStyle::None || line->color != Color::Auto()) return true;
    return false;
}

bool paints(const Sheet& sheet, const PaintedCell& p) {
    // Merges always count, because fill_pass must cover the gridlines inside them even when they
    // are empty.
    return p.look.fill || p.look.cf || p.merge || any_line(p.look.style.borders) ||
           !sheet.value(p.cell.row, p.cell.col).is_empty();
}

bool usable(const Block& block) noexcept {
    return block.workbook && block.sheet && block.first_row <= block.last_row && block.first_col <= block.last_col;
}

bool drawable(const Block::Rect& r) noexcept { return r.w > 0 && r.h > 0; }

Block::Rect painted_rect(const Block& block, const PaintedCell& p) {
    return block.rect(p.merge ? *p.merge : RangeRef{p.cell, p.cell});
}

// Within one cell the fill goes first, then the merge outline, then the bar and the icon, so that
// the fill hides none of them.
void fill_pass(orlith_pdf::Page& page, const Block& block, const std::vector<PaintedCell>& cells, bool gridlines) {
    for (const PaintedCell& p : cells) {
        const Block::Rect r = painted_rect(block, p);
        if (!drawable(r)) continue;
        if (p.look.fill) page.fill_rect(*p.look.fill, r.x, r.y, r.w, r.h);
        if (p.merge && gridlines) {
            // Covers the gridlines inside the merged area.
            if (!p.look.fill) page.fill_rect(WHITE, r.x, r.y, r.w, r.h);
            page.rect_stroke(GRIDLINE_COLOR, r.x, r.y, r.w, r.h, gridline_width(block.scale));
        }
        if (p.look.cf && p.look.cf->bar) draw_data_bar(page, r, *p.look.cf->bar, block.k);
        if (p.look.cf && p.look.cf->icon) draw_cf_icon(page, r, *p.look.cf->icon, block.k);
    }
}

// Runs after fill_pass is done, since neighbours share an edge and a later fill would cover part
// of the line.
void border_pass(orlith_pdf::Page& page, const Block& block, const std::vector<PaintedCell>& cells) {
    const auto& book = *block.workbook;
    for (const PaintedCell& p : cells) {
        const Block::Rect r = painted_rect(block, p);
        if (!drawable(r)) continue;
        const auto& lines = p.look.style.borders;
        BorderLine right = lines.right;
        BorderLine bottom = lines.bottom;
        if (p.merge) {
            // For a merge B2:D4 the left and top lines come from B2, the right line from D2 and
            // the bottom line from B4.
            right = plain_style(book, *block.sheet, p.merge->start.row, p.merge->end.col).borders.right;
            bottom = plain_style(book, *block.sheet, p.merge->end.row, p.merge->start.col).borders.bottom;
        }
        const float x2 = r.x + r.w, y2 = r.y + r.h;
        auto line = [&](const BorderLine& l, float ax, float ay, float bx, float by) {
            draw_border(page, l.color, l.style, book, ax, ay, bx, by, block.k);
        };
        line(lines.top, r.x, r.y, x2, r.y);
        line(bottom, r.x, y2, x2, y2);
        line(lines.left, r.x, r.y, r.x, y2);
        line(right, x2, r.y, x2, y2);
        line(lines.diag_down, r.x, r.y, x2, y2);
        line(lines.diag_up, r.x, y2, x2, r.y);
    }
}

std::vector<RangeRef> block_merges(const Block& block) {
    std::vector<RangeRef> out;
    // A merge is kept whole even if its start lies outside the block, so the cell read for it may
    // be off this page.
    for (const RangeRef& merge : block.sheet->merges)
        if (meets_block(merge, block)) out.push_back(merge);
    return out;
}

std::vector<PaintedCell> painted_cells(const Block& block, const std::vector<RangeRef>& merges, CondLooks* cf,
                                       std::uint64_t dense_limit) {
    const Sheet& sheet = *block.sheet;
    MergeSweep sweep(merges);
    const std::vector<CellRef> candidates =
        block.cell_count() <= dense_limit ? dense_candidates(block, sweep) : sparse_candidates(block, sweep);
    // A conditional format can colour an empty, unstyled cell, so with one on the sheet no
    // candidate is dropped before its look is known.
    const bool all_kept = !sheet.cond_formats.empty();
    std::vector<PaintedCell> out;
    auto add = [&](CellRef at, std::optional<RangeRef> merge) {
        PaintedCell p{at, cell_look(*block.cells, *block.workbook, block.sheet_index, sheet, at.row, at.col, cf), merge};
        if (paints(sheet, p)) out.push_back(std::move(p));
    };
    for (CellRef at : candidates)
        if (all_kept || kept(sheet, at)) add(at, std::nullopt);
    // Merges come after the plain cells, so the result as a whole is not in row order.
    for (const RangeRef& merge : merges) add(merge.start, merge);
    return out;
}

}  // namespace

// Scale 1 gives 0.35, scale 2 is held at 0.5 and scale 0.2 is raised to 0.1.
float gridline_width(float scale) noexcept { return std::clamp(scale * 0.35f, 0.1f, 0.5f); }

void draw_data_bar(orlith_pdf::Page& page, const Block::Rect& rect, const DataBarLook& bar, float k) {
    // At k 1 the inset is 1.5, so a half-length bar in a cell 64 wide is 0.5 * (64 - 3) = 30.5
    // long.
    const float d = 1.5f * k;
    const float f = std::clamp(bar.length, 0.0f, 1.0f);
    page.fill_rect(to_pdf(bar.color), rect.x + d, rect.y + d, std::max(0.0f, f * (rect.w - 2 * d)),
                   std::max(0.0f, rect.h - 2 * d));
}

std::vector<PaintedCell> painted_cells(const Block& block, CondLooks* cf, std::uint64_t dense_limit) {
    if (!usable(block)) return {};
    return painted_cells(block, block_merges(block), cf, dense_limit);
}

void draw_block(orlith_pdf::Page& page, const Block& block, bool gridlines, CondLooks* cf,
                std::uint64_t dense_limit) {
    if (!usable(block)) return;
    const std::vector<RangeRef> merges = block_merges(block);
    const std::vector<PaintedCell> cells = painted_cells(block, merges, cf, dense_limit);
    // The sparse walk does not visit cells styled through their row or column alone, so those
    // fills are laid here, under the cells' own.
    if (block.cell_count() > dense_limit) fill_line_styles(page, block, merges);
    fill_pass(page, block, cells, gridlines);
    border_pass(page, block, cells);
    for (const PaintedCell& p : cells) {
        // A picture cell's value only stands in for the picture.
        if (!draw_in_cell_picture(page, block, p)) draw_cell_text(page, block, p, merges);
    }
}

}  // namespace orlith_pages
