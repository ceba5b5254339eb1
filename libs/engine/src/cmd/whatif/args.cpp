/*
 * Turns the text parameters of a command into sheet positions and a cell value back into JSON. The
 * session-based readers get the document first, then the parameter's text, split off an optional
 * sheet part and fall back to the active sheet when there is none. parse_range does the range work
 * for both range_arg and cell_list, so whole columns and rows are cut to the used area in either
 * case. Failures are returned as errors built with the caller's command name.
 */
#include "orlith_engine/cmd/whatif/args.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <utility>

#include <nlohmann/json.hpp>

#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::workbook::Workbook;

orlith_core::Result<std::string_view, EngineError> text_under(const json& params, std::string_view key,
                                                              std::string_view command) {
    if (const auto text = str_param(params, key)) return *text;
    return bad(command, "missing " + backquoted(key));
}

// Whole columns or rows end where the sheet's content ends; a sheet with nothing
// from the range's first row or column on leaves only its first cell.
RangeRef cut_to_used(const Workbook& wb, std::size_t sheet, RangeRef range) {
    // Rows count from 0, so a range that starts lower down stays as written even if it reaches
    // MAX_ROW.
    const bool whole_columns = range.start.row == 0 && range.end.row == MAX_ROW;
    const bool whole_rows = range.start.col == 0 && range.end.col == MAX_COL;
    if (!whole_columns && !whole_rows) return range;
    const auto* found = wb.sheet(sheet);
    const auto used = found ? found->used_range() : std::nullopt;
    // This has to come before the cut below, which would otherwise put the end ahead of the start.
    // With content ending in column B (index 1), `C:D` starts at index 2, so only C1 is left.
    if (!used || used->end.row < range.start.row || used->end.col < range.start.col)
        return RangeRef{range.start, range.start};
    // Both ends are cut, not just the unbounded one: `A:Z` over content ending at C10 becomes
    // A1:C10. The start stays put even where the content begins further in.
    range.end = CellRef{std::min(range.end.row, used->end.row), std::min(range.end.col, used->end.col)};
    return range;
}

}  // namespace

orlith_core::Result<std::size_t, EngineError> sheet_named(const Workbook& wb,
                                                          const std::optional<std::string>& sheet_part,
                                                          std::size_t fallback, std::string_view command) {
    // The fallback is returned unchecked, so the caller has to pass a valid index.
    if (!sheet_part) return fallback;
    if (const auto index = wb.sheet_index(*sheet_part)) return *index;
    return bad(command, "no sheet named " + backquoted(*sheet_part));
}

orlith_core::Result<SheetCellRef, EngineError> cell_arg(const Session& session, const json& params,
                                                        std::string_view key, std::string_view command) {
    // Checked before the parameter, so a session without a document reports that even when the key
    // is missing too.
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    const auto text = text_under(params, key, command);
    if (!text) return text.error();
    const SheetSplit split = split_sheet(*text);
    const auto sheet = sheet_named(wb, split.sheet, wb.active_sheet, command);
    if (!sheet) return sheet.error();
    const auto cell = orlith_core::addr::parse_a1_prefix(orlith_core::utf8::trim(split.rest));
    // The parser reads a cell from the front and hands back what follows. Refusing any remainder
    // keeps `A1:B2` from being taken as A1.
    if (!cell || !cell->rest.empty())
        return bad(command, backquoted(key) + " is not a cell: " + backquoted(*text));
    return SheetCellRef{*sheet, CellRef{cell->row, cell->col}};
}

orlith_core::Result<SheetRange, EngineError> range_arg(const Session& session, const json& params,
                                                       std::string_view key, std::string_view command) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto text = text_under(params, key, command);
    if (!text) return text.error();
    return parse_range(*doc.value()->wb, *text, command);
}

orlith_core::Result<SheetRange, EngineError> parse_range(const Workbook& wb, std::string_view text,
                                                         std::string_view command) {
    const SheetSplit split = split_sheet(text);
    const auto sheet = sheet_named(wb, split.sheet, wb.active_sheet, command);
    if (!sheet) return sheet.error();
    // Only the part after the sheet is trimmed and parsed, while the error quotes the whole text
    // as given.
    const auto range = RangeRef::parse(orlith_core::utf8::trim(split.rest));
    if (!range) return bad(command, "not a range: " + backquoted(text));
    return SheetRange{*sheet, cut_to_used(wb, *sheet, *range)};
}

// Collects the distinct cells of comma-separated cells and ranges, in the order first met. Text
// with nothing between its commas gives an empty list on the active sheet, not an error, so
// callers must allow for that.
orlith_core::Result<CellList, EngineError> cell_list(const Workbook& wb, std::string_view text,
                                                     std::string_view command, std::size_t limit) {
    CellList list{wb.active_sheet, {}};
    std::set<CellRef> seen;
    const auto too_many = [&] { return bad(command, "too many cells (at most " + std::to_string(limit) + ")"); };
    bool first = true;
    std::size_t from = 0;
    // `from` may equal the size after a trailing comma; substr then gives an empty piece, which is
    // skipped. The last piece moves `from` past the size and ends the loop.
    while (from <= text.size()) {
        std::size_t comma = text.find(',', from);
        if (comma == std::string_view::npos) comma = text.size();
        const std::string_view piece = orlith_core::utf8::trim(text.substr(from, comma - from));
        from = comma + 1;
        if (piece.empty()) continue;
        const auto part = parse_range(wb, piece, command);
        if (!part) return part.error();
        if (first) {
            list.sheet = part->sheet;
            first = false;
        } else if (part->sheet != list.sheet) {
            // A piece without a sheet part means the active sheet, not the sheet of the piece
            // before it, so `Data!A1,B1` gets here unless Data is active.
            return bad(command, "all cells must be on one sheet");
        }
        const RangeRef& r = part->range;
        const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
        const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;
        // Tested before the range is walked, so an oversized one is never expanded. The counts are
        // widened to 64 bits first to keep the product from overflowing.
        if (rows * cols > limit) return too_many();
        for (const CellRef cell : r.iter())
            if (seen.insert(cell).second) list.cells.push_back(cell);
        // The total counts distinct cells: with a limit of 10, `A1:A6,A4:A9` passes, as its 12
        // positions are 9 cells.
        if (list.cells.size() > limit) return too_many();
    }
    return list;
}

json value_json(const Value& value) {
    const Value* v = &value;
    // Nested arrays are followed by their first elements without recursion.
    while (v->is_array()) {
        v = v->as_array().at(0, 0);
        if (!v) return nullptr;
    }
    switch (v->kind()) {
    // JSON has no infinity or NaN, so such numbers become null, as does an empty value in the
    // default case.
    case Value::Kind::Number: return std::isfinite(v->as_number()) ? json(v->as_number()) : json();
    case Value::Kind::Text: return json(std::string(v->as_text().view()));
    case Value::Kind::Bool: return json(v->as_bool());
    case Value::Kind::Error: return json(std::string(v->as_error().literal()));
    default: return json();
    }
}

}  // namespace orlith_engine::cmd::whatif
