/*
 * Makes a table out of a block of cells in two stages. plan reads the parameters and the workbook,
 * makes its checks and settles range, header, name, style and id without changing anything.
 * insert_table then carries the plan out in one edit transaction: it adds a header row if the
 * block lacks one, gives the columns unique names and appends the table to the sheet. The header
 * row must be in place before the columns are named, because the names are read from its cells.
 */
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>
#include <unicode/uchar.h>

#include "orlith_core/addr.h"
#include "orlith_core/range_overlap.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"
#include "orlith_model/scan/store.h"
#include "cmd/user_message.h"

namespace orlith_engine::cmd::insert {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_core::utf8::ascii_lowercase;
using orlith_core::utf8::eq_ignore_ascii_case;
using orlith_core::value::Value;
using orlith_model::features::Table;
using orlith_model::features::TableColumn;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr std::uint64_t MAX_TABLE_CELLS = 50'000'000;
// table_style falls back to the same name, so a change here needs one there.
constexpr std::string_view DEFAULT_STYLE = "TableStyleMedium2";

// Unicode's Alphabetic property, so letters such as é or ж count as well as A to Z.
bool is_alphabetic(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC) != 0; }

// The general categories Nd, Nl and No.
bool is_numeric(char32_t c) { return (U_GET_GC_MASK(static_cast<UChar32>(c)) & U_GC_N_MASK) != 0; }

// Compares columns only, with both ends included: A:C and C:E meet in C, while A:B and C:D don't.
bool columns_meet(const RangeRef& a, const RangeRef& b) {
    return a.start.col <= b.end.col && b.start.col <= a.end.col;
}

// Two rows or more, and every cell of the first row holds text.
bool first_row_is_header(const Sheet& sheet, const RangeRef& block) {
    // A single row is taken as data, since a header alone would leave the table without any. An
    // empty cell isn't text, so one gap in the first row also means no header.
    if (block.start.row == block.end.row) return false;
    for (std::uint32_t col = block.start.col; col <= block.end.col; ++col)
        if (!sheet.value(block.start.row, col).is_text()) return false;
    return true;
}

// "Table{n}" for the smallest n that no table of the workbook has.
std::string default_table_name(const Workbook& wb) {
    // Gaps are filled: with Table1 and Table3 present the result is Table2. The loop ends because
    // a workbook holds a finite number of tables.
    for (std::uint64_t n = 1;; ++n) {
        std::string candidate = "Table" + std::to_string(n);
        if (!wb.table(candidate)) return candidate;
    }
}

// Tables and defined names share one set of names, so both are searched.
bool name_taken(const Workbook& wb, std::string_view name) { return wb.table(name) || is_defined_name(wb, name); }

// A header cell's value as a column name: errors as their literal.
std::string header_text(const Value& value) {
    auto text = value.to_text();
    if (!text) return std::string(text.error().literal());
    return std::move(text).value();
}

// Writes a unique name, ASCII case ignored, into every header cell of the
// table range and gives the names left to right.
std::vector<TableColumn> name_columns(Sheet& sheet, const RangeRef& range) {
    // `used` holds the final names in lower case, and `counters` the next suffix to try for each
    // base name, so many equal headers don't start again from 2 each time. Name, name, NAME become
    // Name, name2, NAME3.
    std::unordered_set<std::string> used;
    std::unordered_map<std::string, std::uint64_t> counters;
    std::vector<TableColumn> columns;
    columns.reserve(std::size_t{range.end.col} - range.start.col + 1);
    const std::uint32_t row = range.start.row;
    for (std::uint32_t col = range.start.col; col <= range.end.col; ++col) {
        std::string base = header_text(sheet.value(row, col));
        // Numbered by position within the table, from 1, not by sheet column.
        if (base.empty()) base = "Column" + std::to_string(col - range.start.col + 1);
        const std::string key = ascii_lowercase(base);
        const auto counter = counters.find(key);
        std::uint64_t next = counter == counters.end() ? 2 : counter->second;
        std::string candidate = base;
        std::string lower = key;
        // Loops because a suffixed name may itself be a header already: for a, a2, a the third
        // column tries a, then a2, and settles on a3.
        while (used.contains(lower)) {
            candidate = base + std::to_string(next++);
            lower = ascii_lowercase(candidate);
        }
        counters.insert_or_assign(key, next);
        used.insert(std::move(lower));
        // Written back so that the cell and the column name agree. A numeric header such as 2024
        // turns into text this way.
        sheet.set_value(row, col, Value::from(candidate));
        TableColumn column;
        column.name = std::move(candidate);
        columns.push_back(std::move(column));
    }
    return columns;
}

// What the checks decided.
struct Plan {
    // The block as asked for, before any header row is added.
    RangeRef block;
    std::size_t sheet = 0;
    // True when the block's first row already serves as the header; false makes insert_table add
    // one.
    bool header = true;
    std::string name;
    std::string style;
    std::uint32_t id = 0;
};

// Every refusal is made here, before anything changes.
orlith_core::Result<Plan, EngineError> plan(const Session& session, const json& params) {
    Plan plan;
    auto block_range = block(session, params);
    if (!block_range) return block_range.error();
    plan.block = *block_range;
    auto index = target_sheet(session, params);
    if (!index) return index.error();
    plan.sheet = *index;
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *(*doc)->wb;
    const Sheet* sheet = wb.sheet(plan.sheet);
    if (sheet == nullptr) return user_message("no such sheet");
    const RangeRef& r = plan.block;

    if (std::ranges::any_of(sheet->tables, [&](const Table& t) { return overlaps(t.range, r); }))
        return user_message("A table can't overlap another table.");
    if (orlith_model::scan::array_formula_overlaps(sheet->cells, r))
        return user_message("Multi-cell array formulas aren't allowed in tables.");
    // Widened to 64 bits before multiplying: 300,000 rows by 15,000 columns is 4.5 billion cells,
    // more than 32 bits can hold. A block of exactly MAX_TABLE_CELLS passes.
    const std::uint64_t cells =
        (std::uint64_t{r.end.row} - r.start.row + 1) * (std::uint64_t{r.end.col} - r.start.col + 1);
    if (cells > MAX_TABLE_CELLS) return bad("insert.table", "range too large");
    const auto header = bool_param(params, "header");
    // An explicit choice wins over the guess from the cells.
    plan.header = header ? *header : first_row_is_header(*sheet, r);
    const auto given = str_param(params, "name");
    plan.name = given ? std::string(*given) : default_table_name(wb);
    if (!valid_table_name(plan.name)) return user_message("The name that you entered is not valid.");
    if (name_taken(wb, plan.name)) return user_message("The name entered already exists. Enter a unique name.");
    // Adding a header row shifts the block's columns down. Overlapping tables were refused above,
    // so a match here is a table further down that would be moved.
    if (!plan.header && std::ranges::any_of(sheet->tables, [&](const Table& t) {
            return t.range.end.row >= r.start.row && columns_meet(t.range, r);
        }))
        return user_message(sheet::TABLE_SHIFT_REFUSED);
    plan.style = std::string(str_param(params, "style").value_or(DEFAULT_STYLE));
    plan.id = wb.next_object_id();
    return plan;
}

}  // namespace

// The first character must be a letter, an underscore or a backslash, and the rest letters,
// numerals, dots or underscores. Sales_2024 passes, 2024Sales fails on its first character, and
// AB12 fails because it reads as a cell address.
bool valid_table_name(std::string_view text) {
    if (text.empty()) return false;
    std::size_t at = 0;
    // Moves `at` past the first character, so the loop below starts with the second.
    const char32_t first = orlith_core::utf8::decode(text, at);
    if (!is_alphabetic(first) && first != U'_' && first != U'\\') return false;
    // Refuses only when the whole text is an address; AB12x is not stopped here.
    if (const auto cell = orlith_core::addr::parse_a1_prefix(text); cell && cell->rest.empty()) return false;
    while (at < text.size()) {
        const char32_t c = orlith_core::utf8::decode(text, at);
        if (!is_alphabetic(c) && !is_numeric(c) && c != U'.' && c != U'_') return false;
    }
    return true;
}

bool is_defined_name(const Workbook& wb, std::string_view name) {
    // Only ASCII case is ignored, so É and é count as different.
    return std::ranges::any_of(wb.names, [&](const auto& defined) { return eq_ignore_ascii_case(defined.name, name); });
}

CommandResult insert_table(Session& session, const json& params) {
    auto checked = plan(session, params);
    if (!checked) return checked.error();
    const Plan& p = *checked;
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        RangeRef range = p.block;
        if (!p.header) {
            // The shift starts at the block's first row, which leaves that row free for the header
            // and makes the old first row the first data row.
            if (auto room = shift_down_in_cols(ctx, p.sheet, range.start.row, range.start.col, range.end.col); !room)
                return room.error();
            // The range takes in the new row: B3:D5 without a header becomes B3:D6. The limit
            // keeps it on the sheet when the block ends on the last row.
            range.end.row = std::min(range.end.row + 1, MAX_ROW);
        }
        auto target = ctx.sheet_mut(p.sheet);
        if (!target) return target.error();
        Sheet& sheet = **target;
        if (!p.header) {
            // The new header row: a spill still recorded over it must not name a column.
            for (std::uint32_t col = range.start.col; col <= range.end.col; ++col)
                sheet.set_value(range.start.row, col,
                                Value::from("Column" + std::to_string(col - range.start.col + 1)));
        }
        Table table;
        table.id = p.id;
        table.name = p.name;
        table.range = range;
        table.header_row = true;
        table.columns = name_columns(sheet, range);
        table.style = p.style;
        table.banded_rows = true;
        table.filter_button = true;
        sheet.tables.push_back(std::move(table));
        ctx.recalc_all = true;
        // Reports the final range, including an added header row.
        return json{{"table", p.name}, {"range", range.a1()}};
    });
}

}  // namespace orlith_engine::cmd::insert
