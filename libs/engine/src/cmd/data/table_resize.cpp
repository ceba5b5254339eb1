/*
 * Gives an existing table a new range while keeping what its columns carried. The command picks
 * the table from the current sheet, then opens a transaction in which it finds the table again by
 * index and name, checks the new range against the old one, rebuilds the column list from the
 * header cells and stores both. The columns have to be rebuilt while the table still holds the old
 * ones, as they are matched by header name.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "cmd/data/value_text.h"
#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/data.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::data {
namespace {

using nlohmann::json;
using orlith_core::Result;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;

constexpr std::string_view RESIZE = "table.resize";

bool contains(const RangeRef& range, CellRef cell) {
    return range.start.row <= cell.row && cell.row <= range.end.row && range.start.col <= cell.col &&
           cell.col <= range.end.col;
}

// The table "table" names (ASCII case ignored), else the first holding the active cell.
Result<std::size_t, EngineError> find_on_sheet(const std::vector<Table>& tables, const json& params, CellRef active) {
    // A name that is given decides alone: if no table has it, the command is refused even when the
    // active cell lies in a table.
    const auto name = str_param(params, "table");
    for (std::size_t t = 0; t < tables.size(); ++t) {
        const bool found = name ? orlith_core::utf8::eq_ignore_ascii_case(tables[t].name, *name)
                                : contains(tables[t].range, active);
        if (found) return t;
    }
    return bad(RESIZE, "select a cell in a table");
}

// One column per column of the new range, named by its header cell; a column
// the table had under that name (ASCII case ignored) comes along whole, and its
// header cell takes its spelling so that the header sync keeps it.
std::vector<TableColumn> columns_for(orlith_model::sheet::Sheet& sheet, const Table& table, const RangeRef& range) {
    std::vector<TableColumn> columns;
    columns.reserve(std::size_t{range.end.col} - range.start.col + 1);
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
        std::string header = value_text(sheet.value(range.start.row, col));
        // An empty header cell is named by its place in the range, counted from one: in C1:E1 an
        // empty D1 gives "Column2". The lookup below runs on this name too, so an old column
        // already called that is kept.
        if (header.empty()) header = "Column" + std::to_string(col - range.start.col + 1);
        if (const auto kept = table.column_index(header)) {
            // The whole column is copied, not just its name, since the old list stays in place
            // until the caller assigns the new one.
            columns.push_back(table.columns[*kept]);
            if (columns.back().name != header)
                sheet.set_value(range.start.row, col, orlith_core::value::Value::from(columns.back().name));
        } else {
            TableColumn made;
            made.name = std::move(header);
            columns.push_back(std::move(made));
        }
    }
    return columns;
}

}  // namespace

CommandResult table_resize(Session& session, const json& params) {
    const auto text = str_param(params, "range");
    const std::optional<RangeRef> range = text ? RangeRef::parse(*text) : std::nullopt;
    // A text that doesn't parse as a range gets the same answer as a missing one.
    if (!range) return bad(RESIZE, "missing `range`");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto index = (*doc)->wb->active_sheet_index();
    const orlith_model::sheet::Sheet* sheet = index ? (*doc)->wb->sheet(*index) : nullptr;
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});
    const auto found = find_on_sheet(sheet->tables, params, (*doc)->sel.active);
    if (!found) return found.error();
    // A copy of the name, not a reference, because it is compared inside the transaction with the
    // table found there.
    const std::string name = sheet->tables[*found].name;

    auto done = edit_txn(session, [&](Ctx& ctx) -> Result<void, EngineError> {
        auto target = ctx.sheet_mut(*index);
        if (!target) return target.error();
        orlith_model::sheet::Sheet& working = **target;
        // The index was found before the transaction began, so it is checked against the list's
        // size and the name before it is used.
        if (*found >= working.tables.size() || working.tables[*found].name != name) return bad("table", "gone");
        Table& table = working.tables[*found];
        const RangeRef& old = table.range;
        // For a table in B2:D10, C2:F20 is accepted, F2:H10 is refused because it starts right of
        // column D, and B3:D10 is refused for its header row. Sharing the header row already makes
        // the rows overlap, so just the columns are compared. `old` refers to the table's own
        // range, which means this test must come before the range is assigned.
        if (range->start.row != old.start.row || range->start.col > old.end.col || range->end.col < old.start.col)
            return EngineError(EngineError::Message{
                "The headers must remain in the same row, and the resulting table range must overlap the original "
                "table range."});
        table.columns = columns_for(working, table, *range);
        table.range = *range;
        // Formulas that refer to the table by name may now cover other cells, so a recalculation
        // of everything is asked for.
        ctx.recalc_all = true;
        return {};
    });
    if (!done) return done.error();
    return json(nullptr);
}

}  // namespace orlith_engine::cmd::data
