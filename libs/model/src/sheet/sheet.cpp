/*
 * Answers what a sheet shows at a position and changes its cells while keeping the data around
 * them in step. Reads combine several layers: stored cells, spilled arrays, and row and column
 * styles. Writes that replace or remove a cell also drop the picture held for it in cell_pictures,
 * a separate map keyed by position. That map is shared, so a method looks for something to erase
 * before make_mut asks for a writable copy. The remaining queries cover merges, tables, filters
 * and the used range.
 */
#include "orlith_model/sheet/sheet.h"

#include <algorithm>

#include "orlith_core/range_overlap.h"

namespace orlith_model::sheet {

using orlith_core::value::CellError;

namespace {

// The row of the range's first line, with the column inside the range's columns.
bool on_first_row(const RangeRef& range, std::uint32_t row, std::uint32_t col) noexcept {
    return row == range.start.row && range.start.col <= col && col <= range.end.col;
}

// No value comes back both for a line without an entry and for one whose entry sets no style;
// style_id then tries the next layer.
std::optional<StyleId> line_style(const LineMap& lines, std::uint32_t index) noexcept {
    auto it = lines.find(index);
    return it == lines.end() ? std::nullopt : it->second.style;
}

// The data rows of a table: its range without the header and totals rows.
std::optional<std::pair<std::uint32_t, std::uint32_t>> table_data_rows(const features::Table& table) noexcept {
    // Rows 4 to 9 with header and totals give 5 to 8. A header alone in row 4 gives first 5 and
    // last 4, hence no data rows. The sum is 64 bits wide so that adding the header can't wrap.
    std::uint64_t first = std::uint64_t{table.range.start.row} + (table.header_row ? 1 : 0);
    std::uint32_t last = table.range.end.row;
    if (table.totals_row) {
        // Taking one from row 0 would wrap to the largest row number.
        if (last == 0) return std::nullopt;
        --last;
    }
    if (last < first) return std::nullopt;
    return std::pair{static_cast<std::uint32_t>(first), last};
}

}  // namespace

Sheet Sheet::make(std::string name) { return Sheet(std::move(name)); }

// A stored value comes first. A cell with a formula but an empty value reads as empty and hides a
// spill beneath it, whereas a cell that carries just a style lets the spilled value through.
Value Sheet::value(std::uint32_t row, std::uint32_t col) const {
    if (const Cell* cell = cells.get(row, col)) {
        if (!cell->value.is_empty()) return cell->value;
        if (cell->formula) return Value();
    }
    const Value* spilled = spill_ranges->value_at(row, col);
    return spilled ? *spilled : Value();
}

StyleId Sheet::style_id(std::uint32_t row, std::uint32_t col) const noexcept {
    // An existing cell decides alone, even when its style is 0; the row's style is tried before
    // the column's.
    if (const Cell* cell = cells.get(row, col)) return cell->style;
    if (auto style = line_style(*rows, row)) return *style;
    if (auto style = line_style(*cols, col)) return *style;
    return 0;
}

void Sheet::set_cell(std::uint32_t row, std::uint32_t col, Cell cell) {
    if (cell_pictures->contains(CellRef{row, col})) cell_pictures.make_mut().erase(CellRef{row, col});
    cells.set(row, col, std::move(cell));
}

void Sheet::set_value(std::uint32_t row, std::uint32_t col, Value value) {
    // Read before the cell is replaced: the style may come from the old cell, its row or its
    // column, and the new cell stores it as its own. The old formula is not kept.
    StyleId style = style_id(row, col);
    set_cell(row, col, Cell{std::move(value), {}, style});
}

void Sheet::set_style(std::uint32_t row, std::uint32_t col, StyleId style) {
    Cell cell;
    if (const Cell* found = cells.get(row, col)) cell = *found;
    cell.style = style;
    // Goes to the store directly, since set_cell would drop the picture and a change of style must
    // leave it.
    cells.set(row, col, std::move(cell));
}

std::optional<Cell> Sheet::remove_cell(std::uint32_t row, std::uint32_t col) {
    if (cell_pictures->contains(CellRef{row, col})) cell_pictures.make_mut().erase(CellRef{row, col});
    return cells.remove(row, col);
}

std::vector<std::pair<CellRef, Cell>> Sheet::take_cells(const RangeRef& range) {
    auto inside = [&](const auto& entry) { return contains(range, entry.first.row, entry.first.col); };
    if (std::ranges::any_of(*cell_pictures, inside)) std::erase_if(cell_pictures.make_mut(), inside);
    return cells.take_range(range);
}

void Sheet::set_picture(std::uint32_t row, std::uint32_t col, orlith_core::Shared<CellPicture> picture) {
    StyleId style = style_id(row, col);
    // The cell itself holds a #VALUE! error while the picture lives in the map. A later set_cell
    // or remove_cell at this position takes the picture away again.
    cells.set(row, col, Cell{Value::error(CellError::Value), {}, style});
    cell_pictures.make_mut().insert_or_assign(CellRef{row, col}, std::move(picture));
}

std::optional<RangeRef> Sheet::merge_at(std::uint32_t row, std::uint32_t col) const noexcept {
    for (const RangeRef& merge : merges)
        if (contains(merge, row, col)) return merge;
    return std::nullopt;
}

const features::Table* Sheet::table_at(std::uint32_t row, std::uint32_t col) const noexcept {
    for (const features::Table& table : tables)
        if (contains(table.range, row, col)) return &table;
    return nullptr;
}

bool Sheet::has_filter_button(std::uint32_t row, std::uint32_t col) const noexcept {
    if (autofilter && on_first_row(autofilter->range, row, col)) return true;
    return std::ranges::any_of(tables, [&](const features::Table& table) {
        return table.filter_button && table.header_row && on_first_row(table.range, row, col);
    });
}

bool Sheet::is_row_hidden(std::uint32_t row) const noexcept {
    auto it = rows->find(row);
    return it != rows->end() && it->second.hidden;
}

// A hidden row counts as filtered when it lies among the data rows of a filter that has criteria.
// For an autofilter over rows 4 to 9 that means 5 to 9, as row 4 holds the buttons; a row hidden
// elsewhere is merely hidden.
bool Sheet::is_row_filtered(std::uint32_t row) const noexcept {
    if (!is_row_hidden(row)) return false;
    if (autofilter && !autofilter->criteria.empty() && autofilter->range.start.row < row &&
        row <= autofilter->range.end.row)
        return true;
    return std::ranges::any_of(tables, [&](const features::Table& table) {
        if (table.filter.empty()) return false;
        auto data = table_data_rows(table);
        return data && data->first <= row && row <= data->second;
    });
}

std::optional<RangeRef> Sheet::used_range() const noexcept {
    std::optional<RangeRef> used = cells.used_range();
    for (const auto& [anchor, spill] : *spill_ranges) {
        // Without stored cells the first spill starts the box; min and max on an absent range
        // would have nothing to extend. Cells in rows 0 to 3 and a spill in rows 2 to 7 give rows
        // 0 to 7.
        if (!used) {
            used = spill;
            continue;
        }
        used->start.row = std::min(used->start.row, spill.start.row);
        used->start.col = std::min(used->start.col, spill.start.col);
        used->end.row = std::max(used->end.row, spill.end.row);
        used->end.col = std::max(used->end.col, spill.end.col);
    }
    return used;
}

}  // namespace orlith_model::sheet
