/*
 * Sorts the lines of a range on the active sheet and carries along what belongs to them: cells,
 * formulas, cell pictures, row records and drawings. `do_sort` reads the key values from the
 * unchanged sheet and gets `order`, where entry i names the old line that lands at i; it inverts
 * this into `new_line`, which gives the new place of each old line. The movers use whichever
 * direction suits them. Line numbers in both count from 0 at the first line after the header. The
 * far corners of drawings are measured before anything moves, because the row records moved later
 * carry the sizes they rest on.
 */
#include <algorithm>
#include <cstdint>
#include <numeric>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/active_sheet.h"
#include "cmd/data/moved_cells.h"
#include "cmd/data/sort_ranks.h"
#include "cmd/data/sorted_rows.h"
#include "orlith_core/num.h"
#include "orlith_core/range_overlap.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_model/sheet/geometry.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;

constexpr std::uint64_t MAX_SORT_CELLS = 20'000'000;

// The lines a sort reorders, and the cells across them.
struct SortedLines {
    // Without the header line; both ends are included.
    RangeRef range;
    // When true the lines are columns and the keys are rows across them.
    bool columns = false;

    std::uint32_t first() const { return columns ? range.start.col : range.start.row; }
    std::uint32_t last() const { return columns ? range.end.col : range.end.row; }
    std::uint32_t count() const { return last() - first() + 1; }
    // The sheet position of line `line` at `key_line` across it.
    CellRef at(std::uint32_t line, std::uint32_t key_line) const {
        return columns ? CellRef{key_line, first() + line} : CellRef{first() + line, key_line};
    }
    // The cell must lie inside the range, or the unsigned subtraction wraps.
    std::uint32_t line_of(CellRef cell) const { return (columns ? cell.col : cell.row) - first(); }
    CellRef moved(CellRef cell, std::uint32_t to_line) const {
        return columns ? CellRef{cell.row, first() + to_line} : CellRef{first() + to_line, cell.col};
    }
};

SortedLines without_header(RangeRef range, bool header, bool columns) {
    // A header is set aside only when a line remains after it, so the range never becomes empty:
    // rows 0 to 9 turn into 1 to 9, while a single row stays as it is.
    if (header && columns && range.start.col < range.end.col) ++range.start.col;
    if (header && !columns && range.start.row < range.end.row) ++range.start.row;
    return SortedLines{range, columns};
}

bool splits_merge(const Sheet& sheet, const RangeRef& range) {
    return std::ranges::any_of(sheet.merges, [&](const RangeRef& merge) {
        // Any overlap counts, also a merge lying wholly inside the range. A merge of one cell is
        // ignored.
        return merge.start != merge.end && overlaps(merge, range);
    });
}

std::vector<KeyValue> key_values(const orlith_model::workbook::Workbook& wb, const Sheet& sheet,
                                 const std::vector<SortKey>& keys, const SortedLines& lines) {
    std::vector<KeyValue> values;
    values.reserve(std::size_t{lines.count()} * keys.size());
    for (std::uint32_t line = 0; line < lines.count(); ++line)
        for (const SortKey& key : keys) {
            const CellRef at = lines.at(line, key.line);
            values.push_back(key_value(wb, sheet, key, at.row, at.col));
        }
    return values;
}

// Finds the column and row under the drawing's lower right corner and how far into them it
// reaches. With columns 64 wide, a drawing at column 1 with offset 10 and width 100 ends at 64 +
// 10 + 100 = 174, which is column 2 and 46 into it. A negative size counts as 0.
Corner far_corner(const Sheet& sheet, const Anchor& anchor) {
    using orlith_model::sheet::line_at;
    const double x = sheet.col_left(anchor.cell.col) + anchor.dx + std::max(0.0f, anchor.width);
    const double y = sheet.row_top(anchor.cell.row) + anchor.dy + std::max(0.0f, anchor.height);
    Corner corner;
    corner.col = line_at(*sheet.cols, orlith_model::sheet::COL_COUNT, x, sheet.default_col_width);
    corner.row = line_at(*sheet.rows, orlith_model::sheet::ROW_COUNT, y, sheet.default_row_height);
    corner.x = x - sheet.col_left(corner.col);
    corner.y = y - sheet.row_top(corner.row);
    return corner;
}

// Every drawing's far corner, pictures then charts then shapes.
std::vector<Corner> far_corners(const Sheet& sheet) {
    std::vector<Corner> corners;
    for (const auto& image : sheet.images) corners.push_back(far_corner(sheet, image.anchor));
    for (const auto& chart : sheet.charts) corners.push_back(far_corner(sheet, chart.anchor));
    for (const auto& shape : sheet.shapes) corners.push_back(far_corner(sheet, shape.anchor));
    return corners;
}

// The records of the sorted rows follow them, all but `hidden`, which stays with the position.
void move_row_records(Sheet& sheet, const SortedLines& lines, const std::vector<std::uint32_t>& order) {
    const auto& rows = *sheet.rows;
    const auto begin = rows.lower_bound(lines.first());
    const auto end = rows.upper_bound(lines.last());
    // Without records in the range there is nothing to move, and the shared map is not opened for
    // writing.
    if (begin == end) return;
    // A copy is needed because the loop overwrites records that later lines still have to read as
    // their source.
    const orlith_model::features::LineMap before(begin, end);
    auto& out = sheet.rows.make_mut();
    for (std::uint32_t i = 0; i < lines.count(); ++i) {
        const std::uint32_t dest = lines.first() + i;
        const auto source = before.find(lines.first() + order[i]);
        const auto own = before.find(dest);
        if (source != before.end()) {
            LineInfo record = source->second;
            // The flag is taken from the record that was at the destination, and no record there
            // means not hidden.
            record.hidden = own != before.end() && own->second.hidden;
            out[dest] = record;
        } else if (own != before.end()) {
            // The arriving row had no record, so it brings the default size; the rest of the
            // record at this position is kept.
            out[dest].size.reset();
        }
    }
}

// Takes the cells of the range out and sets each where it lands, row-major
// there, so each band is added after the ones already written.
void set_moved_cells(Sheet& sheet, const SortedLines& lines, const std::vector<std::uint32_t>& new_line) {
    auto taken = sheet.take_cells(lines.range);
    const RangeRef& r = lines.range;
    std::vector<CellRef> to(taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i)
        to[i] = lines.moved(taken[i].first, new_line[lines.line_of(taken[i].first)]);
    std::vector<std::uint32_t> order(taken.size());
    std::iota(order.begin(), order.end(), 0u);
    std::vector<std::uint32_t> rank(taken.size());
    // Two passes give row-major order: by column first, then by row, which relies on sort_by_rank
    // keeping equal ranks in their order. Cells at (0,2), (1,0), (0,1) become (1,0), (0,1), (0,2)
    // and then (0,1), (0,2), (1,0).
    for (std::size_t i = 0; i < taken.size(); ++i) rank[i] = to[i].col - r.start.col;
    sort_by_rank(order, rank, r.end.col - r.start.col + 1);
    for (std::size_t i = 0; i < taken.size(); ++i) rank[i] = to[i].row - r.start.row;
    sort_by_rank(order, rank, r.end.row - r.start.row + 1);
    for (const std::uint32_t i : order) {
        auto& [from, cell] = taken[i];
        const CellRef at = to[i];
        // The formula is shifted by the distance its cell travels. Signed 64-bit values keep moves
        // up or left negative: row 9 to row 4 gives -5.
        cell.formula = moved_formula(cell.formula, std::int64_t{at.row} - from.row, std::int64_t{at.col} - from.col);
        sheet.cells.set(at.row, at.col, std::move(cell));
    }
}

void move_cells(Sheet& sheet, const SortedLines& lines, const std::vector<std::uint32_t>& order,
                const std::vector<std::uint32_t>& new_line) {
    std::vector<std::pair<CellRef, orlith_core::Shared<orlith_model::cell::CellPicture>>> pictures;
    // Collected before any cell moves, so placing one picture cannot overwrite another that is
    // still to be read.
    for (const auto& [at, picture] : *sheet.cell_pictures)
        if (overlaps(lines.range, RangeRef{at, at})) pictures.emplace_back(at, picture);
    // The whole cell store is rebuilt at once only when rows are sorted and mostly_within accepts
    // the range; otherwise the cells are taken out and set again one by one.
    if (lines.columns || !mostly_within(sheet.cells, lines.range)) {
        set_moved_cells(sheet, lines, new_line);
    } else {
        sheet.cells = rows_reordered(sheet.cells, lines.range, order, new_line);
        const auto inside = [&](const auto& entry) {
            return overlaps(lines.range, RangeRef{entry.first, entry.first});
        };
        // The old positions are emptied first, since placing the pictures again only writes where
        // one lands and would leave the others behind.
        if (!pictures.empty()) std::erase_if(sheet.cell_pictures.make_mut(), inside);
    }
    if (pictures.empty()) return;
    auto& placed = sheet.cell_pictures.make_mut();
    for (auto& [from, picture] : pictures)
        placed.insert_or_assign(lines.moved(from, new_line[lines.line_of(from)]), std::move(picture));
}

template <typename Objects>
void move_anchors(const Sheet& sheet, Objects& objects, const SortedLines& lines, const std::vector<Corner>& corners,
                  std::size_t& next, const std::vector<std::uint32_t>& new_line) {
    for (auto& object : objects) {
        // `next` runs on through the calls for images, charts and shapes, in the order the corners
        // were gathered. It has to advance before the skip below, or every later object would get
        // the wrong corner.
        const Corner& corner = corners[next++];
        // The anchor's position across the lines. A drawing beside the range stays put even when
        // its own line is sorted.
        const std::uint32_t across = lines.columns ? object.anchor.cell.row : object.anchor.cell.col;
        const RangeRef& r = lines.range;
        const bool inside = lines.columns ? across >= r.start.row && across <= r.end.row
                                          : across >= r.start.col && across <= r.end.col;
        if (!inside) continue;
        const Anchor moved =
            sorted_anchor(sheet, object.anchor, corner, lines.columns, lines.first(), lines.last(), new_line);
        object.anchor = moved;
    }
}

}  // namespace

CommandResult do_sort(Session& session, const RangeRef& range, bool header, std::vector<SortKey> keys, bool columns,
                      bool match_case) {
    const SortedLines lines = without_header(range, header, columns);
    const RangeRef& r = lines.range;
    const std::uint64_t cells =
        (std::uint64_t{r.end.row} - r.start.row + 1) * (std::uint64_t{r.end.col} - r.start.col + 1);
    // Tested before the transaction opens and before any key value is read; a header set aside
    // does not count.
    if (cells > MAX_SORT_CELLS) return EngineError(EngineError::InvalidParams{"data.sort", "range too large"});
    const auto index = active_sheet(session);
    if (!index) return index.error();
    // Names the range actually sorted, without the header.
    const nlohmann::json result = {{"sorted", r.a1()}};
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        const Sheet* before = ctx.wb.sheet(*index);
        if (!before) return EngineError(EngineError::Message{"no such sheet"});
        if (splits_merge(*before, r))
            return EngineError(EngineError::Message{"To do this, all the merged cells need to be the same size."});
        const std::vector<KeyValue> values = key_values(ctx.wb, *before, keys, lines);
        const std::vector<std::uint32_t> order = sort_order(keys, values, match_case);
        std::vector<std::uint32_t> new_line(order.size());
        bool identity = true;
        for (std::uint32_t i = 0; i < order.size(); ++i) {
            new_line[order[i]] = i;
            identity = identity && order[i] == i;
        }
        // Lines already in order end the edit before the sheet is opened for writing, so nothing
        // is marked as changed.
        if (identity) return result;
        // The last use of `before`: from sheet_mut on, everything goes through the sheet it
        // returns.
        const std::vector<Corner> corners = far_corners(*before);
        auto target = ctx.sheet_mut(*index);
        if (!target) return target.error();
        Sheet& sheet = **target;
        move_cells(sheet, lines, order, new_line);
        // Runs before the anchors move, so drawings are measured against the new row heights.
        // Column records, and with them the widths, stay in place when columns are sorted.
        if (!columns) move_row_records(sheet, lines, order);
        std::size_t next = 0;
        move_anchors(sheet, sheet.images, lines, corners, next, new_line);
        move_anchors(sheet, sheet.charts, lines, corners, next, new_line);
        move_anchors(sheet, sheet.shapes, lines, corners, next, new_line);
        mark_range_changed(ctx, *index, r);
        ctx.recalc_all = true;
        return result;
    });
}

Anchor sorted_anchor(const Sheet& sheet, const Anchor& anchor, const Corner& corner, bool columns,
                     std::uint32_t first, std::uint32_t last, std::span<const std::uint32_t> new_line) {
    const auto inside = [&](std::uint32_t line) { return line >= first && line <= last; };
    // Valid only for lines that passed `inside`, as `new_line` is indexed from `first`.
    const auto moved = [&](std::uint32_t line) { return first + new_line[line - first]; };
    const std::uint32_t top = columns ? anchor.cell.col : anchor.cell.row;
    if (anchor.mode == AnchorMode::Absolute || !inside(top)) return anchor;
    Anchor out = anchor;
    (columns ? out.cell.col : out.cell.row) = moved(top);
    const std::uint32_t far = columns ? corner.col : corner.row;
    // The drawing moves but keeps its size, either because its mode asks for that or because its
    // far edge lies outside the sorted lines and has no new place to follow.
    if (anchor.mode == AnchorMode::MoveOnly || !inside(far)) return out;
    // Each corner follows its own line, and the size is then measured again between the two, so
    // the drawing may grow or shrink.
    Corner end = corner;
    (columns ? end.col : end.row) = moved(far);
    const double width = sheet.col_left(end.col) + end.x - (sheet.col_left(out.cell.col) + out.dx);
    const double height = sheet.row_top(end.row) + end.y - (sheet.row_top(out.cell.row) + out.dy);
    // The far line may land before the near one, which would make the size negative. With rows 20
    // high, a top moved to row 5 and a far corner 10 into row 3 give 70 - 100 = -30, stored as 0.
    out.set_width(orlith_core::num::saturating_float(std::max(0.0, width)));
    out.set_height(orlith_core::num::saturating_float(std::max(0.0, height)));
    return out;
}

}  // namespace orlith_engine::cmd::data
