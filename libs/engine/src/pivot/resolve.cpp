#include <algorithm>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/pivot/source.h"
#include "orlith_formula/input.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::pivot {
namespace {

using orlith_core::fail;
using orlith_core::Result;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

constexpr const char* INVALID = "The reference isn't valid.";
constexpr int MAX_DEPTH = 4;

std::string_view strip_equals(std::string_view text) {
    return orlith_core::utf8::trim(orlith_formula::input::without_equals(orlith_core::utf8::trim(text)));
}

Result<SourceRange> table_range(const Workbook& wb, const orlith_model::workbook::TablePos& at) {
    const auto& table = wb.sheet(at.sheet)->tables[at.table];
    if (!table.header_row) return fail("The table needs a header row to be used as a PivotTable source.");
    RangeRef range = table.range;
    // A document may name a table range that no sheet holds.
    if (range.start.row > range.end.row || range.start.col > range.end.col || range.end.row > MAX_ROW ||
        range.end.col > MAX_COL)
        return fail(INVALID);
    if (table.totals_row && range.end.row > range.start.row) --range.end.row;
    return SourceRange{at.sheet, range};
}

// Whole columns or rows stand for the part of them the sheet uses.
Result<SourceRange> cut_to_used(const Workbook& wb, std::size_t sheet, RangeRef range) {
    const bool whole_cols = range.start.row == 0 && range.end.row == MAX_ROW;
    const bool whole_rows = range.start.col == 0 && range.end.col == MAX_COL;
    if (!whole_cols && !whole_rows) return SourceRange{sheet, range};
    const auto used = wb.sheet(sheet)->used_range();
    if (!used) return fail(INVALID);
    const RangeRef cut{{std::max(range.start.row, used->start.row), std::max(range.start.col, used->start.col)},
                       {std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)}};
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return fail(INVALID);
    return SourceRange{sheet, cut};
}

}  // namespace

Result<SourceRange> resolve_inner(const Workbook& wb, std::string_view text, std::size_t sheet, int depth) {
    text = strip_equals(text);
    if (depth > MAX_DEPTH || text.empty()) return fail(INVALID);
    if (const auto table = wb.table(text)) return table_range(wb, *table);

    const cmd::SheetSplit split = cmd::split_sheet(text);
    if (const auto range = RangeRef::parse(split.rest)) {
        std::optional<std::size_t> target = sheet;
        if (split.sheet) target = wb.sheet_index(*split.sheet);
        if (!target || wb.sheet(*target) == nullptr) return fail(INVALID);
        return cut_to_used(wb, *target, *range);
    }
    if (split.sheet) return fail(INVALID);
    const auto* name = wb.name(text, sheet);
    if (name == nullptr) return fail(INVALID);
    return resolve_inner(wb, name->formula, sheet, depth + 1);
}

}  // namespace orlith_engine::pivot
