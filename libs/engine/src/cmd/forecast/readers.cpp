/*
 * Turns raw parameters into checked values for the forecast command: range texts into cells, and
 * JSON numbers or texts into numbers, dates and step counts. A range text passes through range_on,
 * which finds its sheet and trims whole rows or columns, and then through line_cells, which limits
 * its size and shape. The two number readers give none for a missing, null or blank parameter, so
 * callers can apply a default, and an error for one they can't read.
 */
#include "cmd/forecast/readers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::forecast {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

namespace {

// Whole rows or columns end where the sheet's cells end; an empty sheet leaves the first cell.
RangeRef cut_whole_lines(RangeRef range, const orlith_model::sheet::Sheet& sheet) {
    // A:B with cells used down to row 20 becomes A1:B20; the start doesn't move. The cut lets a
    // whole column fit the limit in line_cells.
    const bool whole_cols = range.start.row == 0 && range.end.row == MAX_ROW;
    const bool whole_rows = range.start.col == 0 && range.end.col == MAX_COL;
    if (!whole_cols && !whole_rows) return range;
    const auto used = sheet.used_range();
    if (!used || used->end.row < range.start.row || used->end.col < range.start.col)
        return RangeRef{range.start, range.start};
    range.end.row = std::min(range.end.row, used->end.row);
    range.end.col = std::min(range.end.col, used->end.col);
    return range;
}

}  // namespace

orlith_core::Result<std::pair<std::size_t, RangeRef>, EngineError> range_on(const Session& session,
                                                                            std::string_view text) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const SheetSplit split = split_sheet(text);
    std::size_t index = wb.active_sheet;
    if (split.sheet) {
        const auto found = wb.sheet_index(*split.sheet);
        if (!found) return bad(FORECAST_ID, "no sheet named " + backquoted(*split.sheet));
        index = *found;
    }
    const std::string_view part = orlith_core::utf8::trim(split.rest);
    const auto range = RangeRef::parse(part);
    if (!range) return bad(FORECAST_ID, "not a range: " + backquoted(part));
    const auto* sheet = wb.sheet(index);
    // When there is no sheet at this index the range is returned as written, uncut.
    return std::pair{index, sheet ? cut_whole_lines(*range, *sheet) : *range};
}

orlith_core::Result<std::vector<CellRef>, EngineError> line_cells(const RangeRef& range) {
    // The ends are widened to 64 bits before the sums, so a large block can't wrap to a small
    // count. The start must not lie after the end.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    // Tested before the cells are gathered, so an oversized range reserves no memory. 10,001 cells
    // pass: 10,000 rows and a header.
    if (rows * cols > MAX_HISTORY + 1)
        return bad(FORECAST_ID, "at most " + std::to_string(MAX_HISTORY) + " rows of history");
    if (cols != 1 && rows != 1)
        return bad(FORECAST_ID, "the timeline and the values are each one row or one column");
    std::vector<CellRef> cells;
    cells.reserve(static_cast<std::size_t>(rows * cols));
    for (const CellRef cell : range.iter()) cells.push_back(cell);
    return cells;
}

orlith_core::Result<std::optional<double>, EngineError> number(const json& params, std::string_view key) {
    const json* given = param_value(params, key);
    if (!given || given->is_null()) return std::optional<double>{};
    const auto not_number = [&] { return bad(FORECAST_ID, backquoted(key) + " is not a number"); };
    if (given->is_number()) return std::optional<double>{given->get<double>()};
    if (!given->is_string()) return not_number();
    const std::string& text = given->get_ref<const std::string&>();
    if (orlith_core::utf8::trim(text).empty()) return std::optional<double>{};
    // Scaling a percentage is left to the caller: "95%" gives 95 here, and read_options divides it
    // by 100.
    const auto read = percent_text_number(text);
    if (!read) return not_number();
    return read;
}

orlith_core::Result<std::optional<double>, EngineError> date_param(const json& params, std::string_view key,
                                                                   const orlith_model::workbook::Workbook& wb) {
    const json* given = param_value(params, key);
    if (!given || given->is_null()) return std::optional<double>{};
    if (given->is_number()) return std::optional<double>{given->get<double>()};
    if (!given->is_string()) return bad(FORECAST_ID, backquoted(key) + " is not a number or a date");
    const std::string_view text = orlith_core::utf8::trim(given->get_ref<const std::string&>());
    if (text.empty()) return std::optional<double>{};
    // Date text becomes a number in the workbook's date system, so it can be compared directly
    // with the points of the timeline.
    const auto parsed = orlith_core::parse::parse_input(text, wb.date_system);
    if (!parsed.value.is_number())
        return bad(FORECAST_ID, backquoted(key) + " is not a number or a date: " + backquoted(text));
    return std::optional<double>{parsed.value.as_number()};
}

orlith_core::Result<std::uint32_t, EngineError> steps_to(const orlith_functions::ets::Timeline& timeline,
                                                         std::uint32_t max_steps, double end) {
    // Positions count steps along the timeline, so the difference is the number of steps past the
    // last point. With `last` at 9 and `end` at position 11.5, the 2.5 steps become 3.
    const auto position = timeline.axis.position(end);
    if (!position || !std::isfinite(*position - static_cast<double>(timeline.last)))
        return bad(FORECAST_ID, "`end` is not on the timeline");
    const double steps = *position - static_cast<double>(timeline.last);
    if (steps < 1e-9)
        return EngineError(EngineError::Message{"The forecast end must be after the last point of the timeline."});
    const double whole = std::ceil(steps);
    // The limit is tested while the count is still a double, so the cast can't overflow.
    if (whole > max_steps)
        return bad(FORECAST_ID, "at most " + std::to_string(max_steps) + " forecast steps for this much history");
    return static_cast<std::uint32_t>(whole);
}

}  // namespace orlith_engine::cmd::forecast
