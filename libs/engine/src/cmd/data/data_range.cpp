/*
 * Picks the range a data command works on and guesses whether its first row is a header.
 * data_range tries in turn an explicit range parameter, the table at the active cell, the last
 * selected range if it spans more than one cell, and the current region of the active cell.
 * guess_header takes a table's own flag when there is one and otherwise compares the top row with
 * the row below it.
 */
#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/selection.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

// A table's range without its totals row; the whole range when no data row would be left.
RangeRef without_totals(const orlith_model::features::Table& table) {
    // Signed 64-bit, so taking a totals row off row 0 gives -1 instead of wrapping. A table on
    // rows 0 to 5 with header and totals has first_data 1 and last 4; the result is rows 0 to 4,
    // header included.
    const std::int64_t first_data = std::int64_t{table.range.start.row} + (table.header_row ? 1 : 0);
    const std::int64_t last = std::int64_t{table.range.end.row} - (table.totals_row ? 1 : 0);
    if (last < first_data) return table.range;
    RangeRef range = table.range;
    range.end.row = static_cast<std::uint32_t>(last);
    return range;
}

std::optional<RangeRef> intersect(const RangeRef& a, const RangeRef& b) {
    RangeRef out;
    out.start.row = std::max(a.start.row, b.start.row);
    out.start.col = std::max(a.start.col, b.start.col);
    out.end.row = std::min(a.end.row, b.end.row);
    out.end.col = std::min(a.end.col, b.end.col);
    // Ends are inclusive, so an overlap of one cell has start equal to end and still counts.
    if (out.start.row > out.end.row || out.start.col > out.end.col) return std::nullopt;
    return out;
}

bool is_header_over(const Value& top, const Value& below) {
    return top.is_text() && (below.is_number() || below.is_bool() || below.is_error() || below.is_array());
}

}  // namespace

orlith_core::Result<RangeRef, EngineError> data_range(const Session& session, const nlohmann::json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const auto index = wb.active_sheet_index();
    if (!index) return EngineError(EngineError::NoWorkbook{});
    if (params.is_object() && params.contains("range")) {
        const auto ranges = target_ranges(session, params);
        if (!ranges) return ranges.error();
        // Of several ranges only the first is used, and an empty list gives a default RangeRef,
        // not an error.
        return ranges->empty() ? RangeRef{} : ranges->front();
    }
    const Sheet& sheet = *wb.sheet(*index);
    const selection::Selection& sel = (*doc)->sel;
    if (const auto* table = sheet.table_at(sel.active.row, sel.active.col)) return without_totals(*table);
    if (!sel.ranges.empty() && sel.ranges.back().start != sel.ranges.back().end) {
        const RangeRef& selected = sel.ranges.back();
        const auto used = sheet.used_range();
        if (!used) return RangeRef{sel.active, sel.active};
        // Whole selected columns shrink to the used rows here; a selection that misses the used
        // range is returned uncut.
        return intersect(selected, *used).value_or(selected);
    }
    return selection::current_region(sheet, sel.active.row, sel.active.col);
}

bool guess_header(const orlith_model::style::StyleTable& styles, const Sheet& sheet, const RangeRef& range) {
    if (const auto* table = sheet.table_at(range.start.row, range.start.col)) return table->header_row;
    // A single row has nothing below to compare with, and top + 1 would leave the range.
    if (range.start.row >= range.end.row) return false;
    const std::uint32_t top = range.start.row;
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
        if (is_header_over(sheet.value(top, col), sheet.value(top + 1, col))) return true;
        const bool bold_top = styles.get(sheet.style_id(top, col)).font.bold;
        // One column whose bold differs between the two rows, in either direction, is enough.
        if (bold_top != styles.get(sheet.style_id(top + 1, col)).font.bold) return true;
    }
    return false;
}

}  // namespace orlith_engine::cmd::data
