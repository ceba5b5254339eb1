/*
 * Moves what a sheet holds besides its cells when lines or cells are inserted or deleted: merges,
 * formats, tables, filters, comments, drawings, print settings, pivots. shift_sheet_features
 * serves whole rows or columns and works from a LineShift and an Edit that say the same thing;
 * shift_cell_features serves a shifted band and works from the Edit alone. Ranges go through
 * map_range, line numbers through map_line and keyed maps through rekey. An empty result means the
 * old place is gone, and each helper decides whether the item is dropped or kept.
 * check_table_shift changes nothing and has to be asked before any cell moves.
 */
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/sheet.h"

namespace orlith_engine::cmd::sheet {
namespace {

namespace adjust = orlith_formula::adjust;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Table;
using orlith_model::sheet::COL_COUNT;
using orlith_model::sheet::ROW_COUNT;
using orlith_model::sheet::Sheet;

// A cell carried as a one-cell range.
std::optional<CellRef> map_cell(CellRef cell, const adjust::Edit& edit) {
    const auto moved = map_range(RangeRef{cell, cell}, edit);
    if (!moved) return std::nullopt;
    return moved->start;
}

// Every range mapped in order, the vanished ones dropped.
void map_ranges(std::vector<RangeRef>& ranges, const adjust::Edit& edit) {
    std::vector<RangeRef> kept;
    kept.reserve(ranges.size());
    for (const RangeRef& range : ranges)
        if (auto moved = map_range(range, edit)) kept.push_back(*moved);
    ranges = std::move(kept);
}

// A keyed collection rebuilt in the old key order, so a moved key never meets
// one not yet moved and the later source wins a collision. Untouched when no
// key changes.
template <typename Map, typename NewKey>
void rekey(orlith_core::Shared<Map>& map, NewKey new_key) {
    if (map->empty()) return;
    Map out;
    bool changed = false;
    for (const auto& [key, value] : *map) {
        const auto moved = new_key(key);
        // A vanished key counts as a change as well; otherwise a map that only lost entries would
        // not be replaced and would keep them.
        changed |= !moved || *moved != key;
        if (moved) out.insert_or_assign(*moved, value);
    }
    // Assigned only on a real change, so the existing shared map stays in place when no key moved.
    if (changed) map = orlith_core::Shared<Map>(std::move(out));
}

// Serves line edits and cell edits alike. An entry that owns a list of ranges stays as long as one
// of them survives, and is erased once the list is empty.
void shift_cell_ranges(Sheet& sheet, const adjust::Edit& edit) {
    std::erase_if(sheet.merges, [&](RangeRef& merge) {
        const auto moved = map_range(merge, edit);
        // A merge that shrinks to one cell no longer merges anything: when A1:B1 loses column B,
        // start and end meet and the merge goes.
        if (!moved || moved->start == moved->end) return true;
        merge = *moved;
        return false;
    });
    for (auto& format : sheet.cond_formats) map_ranges(format.ranges, edit);
    for (auto& editable : sheet.edit_ranges) map_ranges(editable.ranges, edit);
    std::erase_if(sheet.edit_ranges, [](const auto& editable) { return editable.ranges.empty(); });
    std::erase_if(sheet.cond_formats, [](const auto& format) { return format.ranges.empty(); });
    for (auto& validation : sheet.validations) map_ranges(validation.ranges, edit);
    std::erase_if(sheet.validations, [](const auto& validation) { return validation.ranges.empty(); });
}

void shift_autofilter(Sheet& sheet, const adjust::Edit& edit) {
    if (!sheet.autofilter) return;
    if (auto moved = map_range(sheet.autofilter->range, edit)) {
        sheet.autofilter->range = *moved;
    } else {
        sheet.autofilter.reset();
    }
}

// A print area of several ranges keeps those that stay; the first of them leads.
void shift_print_area(Sheet& sheet, const adjust::Edit& edit) {
    if (!sheet.print.print_area) return;
    auto& more = sheet.print.more_print_areas;
    map_ranges(more, edit);
    sheet.print.print_area = map_range(*sheet.print.print_area, edit);
    if (!sheet.print.print_area && !more.empty()) {
        // `more` was mapped above, so the promoted area already has its new place and must not be
        // mapped again. With A1:B2 and D1:E2, deleting columns A and B removes the first area, and
        // the second leads as B1:C2.
        sheet.print.print_area = more.front();
        more.erase(more.begin());
    }
}

// Print titles follow whole lines on their own axis, as the print area does.
void shift_print_titles(Sheet& sheet, const adjust::Edit& edit, bool col_axis) {
    auto& titles = col_axis ? sheet.print.title_cols : sheet.print.title_rows;
    if (!titles) return;
    const auto [first, last] = *titles;
    // Titles hold just a pair of line numbers, so the pair is stretched to full lines for
    // map_range and cut back to numbers afterwards. Two rows inserted at the top turn title rows 3
    // to 4 into 5 to 6.
    const RangeRef lines = col_axis ? RangeRef{CellRef{0, first}, CellRef{orlith_core::addr::MAX_ROW, last}}
                                    : RangeRef{CellRef{first, 0}, CellRef{last, orlith_core::addr::MAX_COL}};
    const auto moved = map_range(lines, edit);
    if (!moved) {
        titles.reset();
    } else {
        titles = col_axis ? std::pair(moved->start.col, moved->end.col) : std::pair(moved->start.row, moved->end.row);
    }
}

// The smallest range that holds both: B2:C3 with A5 gives A2:C5, and a cell already inside changes
// nothing.
RangeRef covering(RangeRef range, CellRef cell) {
    range.start.row = std::min(range.start.row, cell.row);
    range.start.col = std::min(range.start.col, cell.col);
    range.end.row = std::max(range.end.row, cell.row);
    range.end.col = std::max(range.end.col, cell.col);
    return range;
}

// Pivot reports move with the cells they were written over, so a refresh
// clears their own output and never cells that moved into the old place.
void shift_pivots_by_lines(Sheet& sheet, const adjust::Edit& edit, bool col_axis, const LineShift& shift) {
    const std::uint32_t last = (col_axis ? COL_COUNT : ROW_COUNT) - 1;
    for (auto& pivot : sheet.pivots) {
        std::uint32_t& line = col_axis ? pivot.anchor.col : pivot.anchor.row;
        // An anchor on a deleted line falls to shift.at, where the gap closes, and an insertion
        // cannot carry it past the last line. Deleting 3 lines at 5 takes an anchor on 6 to 5 and
        // one on 9 to 6.
        line = std::min(map_line(shift, line).value_or(shift.at), last);
        if (pivot.last_range) pivot.last_range = map_range(*pivot.last_range, edit);
        // The anchor was placed by its own fallback and clamp, so it may lie outside the mapped
        // range; the range grows to take it in again.
        if (pivot.last_range) pivot.last_range = covering(*pivot.last_range, pivot.anchor);
    }
}

void shift_pivots_by_cells(Sheet& sheet, const adjust::Edit& edit) {
    for (auto& pivot : sheet.pivots) {
        // A pivot cannot be without an anchor, so one whose cell vanished keeps its old address.
        pivot.anchor = map_cell(pivot.anchor, edit).value_or(pivot.anchor);
        if (pivot.last_range) pivot.last_range = map_range(*pivot.last_range, edit);
    }
}

// The table's range mapped; columns follow first when `columns` says how.
template <typename Columns>
void shift_tables(Sheet& sheet, const adjust::Edit& edit, Columns columns) {
    std::erase_if(sheet.tables, [&](Table& table) {
        const auto moved = map_range(table.range, edit);
        // The callback runs before table.range is replaced, because shift_table_columns works out
        // list positions from the range as it was before the edit.
        columns(table, moved.has_value());
        if (!moved) return true;
        table.range = *moved;
        // A table that lost all its columns goes even when some range is left for it.
        return table.columns.empty();
    });
}

// Far corners of every drawing before anything moves: charts, pictures, shapes.
std::vector<FarCorner> far_corners(const Sheet& sheet) {
    std::vector<FarCorner> corners;
    corners.reserve(sheet.charts.size() + sheet.images.size() + sheet.shapes.size());
    // The order is charts, images, shapes, and shift_drawings takes the corners back in that order
    // with no key to match them by. A new kind of drawing has to be added in the same position in
    // both.
    for (const auto& chart : sheet.charts) corners.push_back(anchor_corner(sheet, chart.anchor));
    for (const auto& image : sheet.images) corners.push_back(anchor_corner(sheet, image.anchor));
    for (const auto& shape : sheet.shapes) corners.push_back(anchor_corner(sheet, shape.anchor));
    return corners;
}

// The line records have been rekeyed by the time this runs, so the old far corners can no longer
// be measured from the sheet and come from the list taken beforehand. That list must hold one
// corner for each drawing.
void shift_drawings(Sheet& sheet, const std::vector<FarCorner>& corners, bool col_axis, const LineShift& shift) {
    auto corner = corners.begin();
    const auto move = [&](orlith_model::features::Anchor& anchor) {
        anchor = shift_anchor(sheet, anchor, *corner++, col_axis, shift);
    };
    for (auto& chart : sheet.charts) move(chart.anchor);
    for (auto& image : sheet.images) move(image.anchor);
    for (auto& shape : sheet.shapes) move(shape.anchor);
}

}  // namespace

// Gives the new number of a line, or nullopt when it was deleted or no longer fits 32 bits. The
// sheet's own limit is not tested here, so callers compare the result themselves. Inserting 2
// lines at 5 leaves 4 alone and sends 5 to 7; deleting 2 at 5 drops 5 and 6 and sends 7 to 5.
std::optional<std::uint32_t> map_line(const LineShift& shift, std::uint32_t line) noexcept {
    if (line < shift.at) return line;
    if (shift.insert) {
        const std::uint64_t moved = std::uint64_t{line} + shift.count;
        if (moved > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
        return static_cast<std::uint32_t>(moved);
    }
    // The sum is taken in 64 bits, since at + count could wrap in 32 and make deleted lines look
    // as if they lay beyond the gap.
    if (std::uint64_t{line} < std::uint64_t{shift.at} + shift.count) return std::nullopt;
    return line - shift.count;
}

// Moves the features only; the caller shifts the cells. Inserted lines get no record of their own
// here, which is why insert_lines calls inherit_line_before afterwards.
void shift_sheet_features(Sheet& sheet, bool col_axis, std::uint32_t at, std::uint32_t count, bool insert) {
    const LineShift shift{.at = at, .count = count, .insert = insert};
    const adjust::Edit edit = insert ? adjust::Edit(adjust::Edit::InsertLines{.at = at, .count = count, .cols = col_axis})
                                     : adjust::Edit(adjust::Edit::DeleteLines{.at = at, .count = count, .cols = col_axis});
    const std::uint32_t limit = col_axis ? COL_COUNT : ROW_COUNT;
    // Has to be measured while rows and columns still have their old sizes, so before the rekey
    // that follows.
    const std::vector<FarCorner> corners = far_corners(sheet);

    rekey(col_axis ? sheet.cols : sheet.rows, [&](std::uint32_t line) -> std::optional<std::uint32_t> {
        const auto moved = map_line(shift, line);
        // An insertion can push a record past the last line; it is dropped just like one on a
        // deleted line.
        if (!moved || *moved >= limit) return std::nullopt;
        return moved;
    });
    shift_cell_ranges(sheet, edit);
    shift_tables(sheet, edit, [&](Table& table, bool survives) {
        // Row edits change a table's range but not its list of columns.
        if (survives && col_axis) shift_table_columns(table, at, count, insert);
    });
    shift_autofilter(sheet, edit);
    const auto move_cell = [&](CellRef cell) -> std::optional<CellRef> {
        // `cell` is a copy, so writing through `line` changes the value returned and not the
        // caller's key.
        std::uint32_t& line = col_axis ? cell.col : cell.row;
        const auto moved = map_line(shift, line);
        if (!moved || *moved >= limit) return std::nullopt;
        line = *moved;
        return cell;
    };
    rekey(sheet.cell_pictures, move_cell);
    rekey(sheet.comments, move_cell);
    rekey(sheet.hyperlinks, move_cell);
    shift_drawings(sheet, corners, col_axis, shift);
    for (auto& sparkline : sheet.sparklines) sparkline.cell = move_cell(sparkline.cell).value_or(sparkline.cell);
    shift_print_area(sheet, edit);
    shift_print_titles(sheet, edit, col_axis);
    shift_pivots_by_lines(sheet, edit, col_axis, shift);
}

// The counterpart for a shifted band. No whole line moves, so line records, drawings and print
// titles are left as they are.
void shift_cell_features(Sheet& sheet, const adjust::Edit& edit) {
    shift_cell_ranges(sheet, edit);
    const auto* inserted = std::get_if<adjust::Edit::InsertCells>(&edit.value);
    const auto* deleted = std::get_if<adjust::Edit::DeleteCells>(&edit.value);
    // With any other kind of edit the band is null; table columns then stay as they are, while
    // ranges are still mapped.
    const RangeRef* band = inserted ? &inserted->range : deleted ? &deleted->range : nullptr;
    const bool horizontal = inserted ? inserted->shift_right : deleted && deleted->shift_left;
    shift_tables(sheet, edit, [&](Table& table, bool) {
        if (band == nullptr || !horizontal) return;
        // Columns change only if the band covers every row of the table. A band over rows 2 to 4
        // beside a table over rows 1 to 4 leaves the list alone.
        if (band->start.row > table.range.start.row || band->end.row < table.range.end.row) return;
        shift_table_columns(table, band->start.col, band->end.col - band->start.col + 1, inserted != nullptr);
    });
    shift_autofilter(sheet, edit);
    const auto move_cell = [&](CellRef cell) { return map_cell(cell, edit); };
    rekey(sheet.cell_pictures, move_cell);
    rekey(sheet.comments, move_cell);
    rekey(sheet.hyperlinks, move_cell);
    for (auto& sparkline : sheet.sparklines) sparkline.cell = map_cell(sparkline.cell, edit).value_or(sparkline.cell);
    shift_print_area(sheet, edit);
    shift_pivots_by_cells(sheet, edit);
}

// `at` is a column of the sheet, and table.range must still be the range before the edit: a
// column's position in the list is its number minus c1.
void shift_table_columns(Table& table, std::uint32_t at, std::uint32_t count, bool insert) {
    const std::uint32_t c1 = table.range.start.col;
    const std::uint32_t c2 = table.range.end.col;
    if (insert) {
        // Inserting at the table's first column pushes the whole table along and adds nothing
        // inside it. For a table over columns 2 to 5, only an insertion at 3, 4 or 5 adds columns.
        if (!(c1 < at && at <= c2) || count == 0) return;
        std::uint64_t k = table.columns.size();
        const auto taken = [&](const std::string& name) {
            return std::ranges::any_of(table.columns, [&](const auto& column) {
                return orlith_core::utf8::eq_ignore_ascii_case(column.name, name);
            });
        };
        for (std::uint32_t i = 0; i < count; ++i) {
            std::string name;
            do {
                // Numbering goes on from the old column count and skips names in use, ASCII case
                // ignored. With three columns, one of them named "column4", the first new one is
                // "Column5". Columns added in earlier rounds are in the list too, so new names
                // differ from each other.
                name = "Column" + std::to_string(++k);
            } while (taken(name));
            orlith_model::features::TableColumn column;
            column.name = std::move(name);
            // Capped at the list's size, so a list shorter than the range is appended to instead
            // of being indexed past its end.
            const std::size_t place = std::min<std::size_t>(std::size_t{at - c1} + i, table.columns.size());
            table.columns.insert(table.columns.begin() + static_cast<std::ptrdiff_t>(place), std::move(column));
        }
        return;
    }
    // The overlap of deletion and table as a half-open span. For a table over columns 2 to 5 and 3
    // columns deleted at 4, first is 4 and end is 6, so list items 2 and 3 go.
    const std::uint64_t first = std::max(at, c1);
    const std::uint64_t end = std::min(std::uint64_t{c2} + 1, std::uint64_t{at} + count);
    // The second test runs only when end > first, and first is at least c1, so end - c1 cannot
    // wrap.
    if (end <= first || table.columns.size() < end - c1) return;
    table.columns.erase(table.columns.begin() + static_cast<std::ptrdiff_t>(first - c1),
                        table.columns.begin() + static_cast<std::ptrdiff_t>(end - c1));
}

orlith_core::Result<void, EngineError> check_table_shift(std::span<const Table> tables, const adjust::Edit& edit) {
    const auto* inserted = std::get_if<adjust::Edit::InsertCells>(&edit.value);
    const auto* deleted = std::get_if<adjust::Edit::DeleteCells>(&edit.value);
    // Whole-line edits are neither kind and pass without a look at the tables.
    if (inserted == nullptr && deleted == nullptr) return {};
    const RangeRef& b = inserted ? inserted->range : deleted->range;
    const bool horizontal = inserted ? inserted->shift_right : deleted->shift_left;
    for (const Table& table : tables) {
        const RangeRef& t = table.range;
        bool refused = false;
        if (horizontal) {
            const bool affected = t.end.row >= b.start.row && t.start.row <= b.end.row && t.end.col >= b.start.col;
            // A sideways shift moves a table in one piece only if the band spans all its rows.
            // Band rows 2 to 3 against table rows 1 to 5 are refused; band rows 1 to 5 pass.
            refused = affected && (b.start.row > t.start.row || b.end.row < t.end.row);
        } else {
            const bool affected = t.end.row >= b.start.row && t.start.col <= b.end.col && t.end.col >= b.start.col;
            const bool part_of_columns = b.start.col > t.start.col || b.end.col < t.end.col;
            // Deleting the header row while rows below it remain would leave the table headless. A
            // band that reaches the table's last row takes those rows as well, so this test lets
            // it through.
            const bool header_left_alone = deleted != nullptr && table.header_row && b.start.row <= t.start.row &&
                                           t.start.row <= b.end.row && b.end.row < t.end.row;
            refused = affected && (part_of_columns || header_left_alone);
        }
        if (refused) return EngineError(EngineError::Message{std::string(TABLE_SHIFT_REFUSED)});
    }
    return {};
}

}  // namespace orlith_engine::cmd::sheet
