/*
 * Reads a block of cells from one sheet as rows of JSON values. The parameters choose the sheet
 * first, then the block, which falls back to the used range; whole rows or columns are trimmed,
 * the size is checked, and only then are cells read. Each cell is given as formula text, display
 * text or raw value.
 */
#include <algorithm>
#include <cstdint>
#include <optional>

#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/display.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::inspect {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;

namespace {

// The limit is inclusive: a block of exactly this many cells is still read.
constexpr std::uint64_t MAX_CELLS = 1'000'000;

// Whole rows or columns shrink to the used range, so "A:C" reads the data, not the sheet.
RangeRef fit_to_used(RangeRef block, const std::optional<RangeRef>& used) {
    const bool every_row = block.start.row == 0 && block.end.row == MAX_ROW;
    const bool every_col = block.start.col == 0 && block.end.col == MAX_COL;
    // An ordinary block such as A1:B5 is kept as asked, even where it reaches past the used range.
    if (!used || !(every_row || every_col)) return block;
    // Takes the overlap of the two ranges: "A:C" with a used range of B2:F10 becomes B2:C10.
    const RangeRef cut{{std::max(block.start.row, used->start.row), std::max(block.start.col, used->start.col)},
                       {std::min(block.end.row, used->end.row), std::min(block.end.col, used->end.col)}};
    // Without an overlap the first cell of the block stands in, so "H:J" on data in A1:C10 reads
    // H1. This keeps start at or before end, which the size calculation in read relies on.
    if (cut.start.row > cut.end.row || cut.start.col > cut.end.col) return RangeRef{block.start, block.start};
    return cut;
}

}  // namespace

QueryResult read(Session& session, const json& params) {
    const auto sheet_index = target_sheet(session, params);
    if (!sheet_index) return sheet_index.error();
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    const auto& sheet = *wb.sheet(*sheet_index);

    RangeRef block;
    if (const auto text = str_param(params, "range")) {
        const auto ranges = target_ranges(session, json{{"range", *text}});
        if (!ranges) return ranges.error();
        // On success target_ranges holds at least one range for a given text, so front is valid.
        // Further areas in a comma list are ignored: "A1:B2,D4" reads A1:B2.
        block = ranges->front();
    } else if (const auto used = sheet.used_range()) {
        block = *used;
    } else {
        // A sheet with no used range is not an error; it gives a null range and no rows.
        return json{{"range", nullptr}, {"values", json::array()}};
    }
    block = fit_to_used(block, sheet.used_range());

    // Widened to 64 bits so that neither the added one nor the product below overflows. Both ends
    // count: B2:C10 has 9 rows and 2 columns, 18 cells.
    const std::uint64_t rows = std::uint64_t{block.end.row} - block.start.row + 1;
    const std::uint64_t cols = std::uint64_t{block.end.col} - block.start.col + 1;
    if (rows * cols > MAX_CELLS) return bad("sheet.read", "range larger than 1,000,000 cells; read it in parts");

    const bool formulas = bool_param(params, "formulas").value_or(false);
    const bool formatted = bool_param(params, "formatted").value_or(false);
    json values = json::array();
    values.get_ref<json::array_t&>().reserve(rows);
    for (std::uint32_t row = block.start.row; row <= block.end.row; ++row) {
        json::array_t line;
        line.reserve(cols);
        for (std::uint32_t col = block.start.col; col <= block.end.col; ++col) {
            const auto* cell = formulas ? sheet.cells.get(row, col) : nullptr;
            // Formula text wins over formatted text when both are asked for; cells without a
            // formula fall through to the other two forms.
            if (cell && cell->formula) line.emplace_back("=" + cell->formula.text());
            else if (formatted) line.emplace_back(display::cell_text(wb, sheet, row, col));
            else line.push_back(value_json(sheet.value(row, col)));
        }
        values.push_back(std::move(line));
    }
    // The range is the trimmed one, so it matches the rows and columns in values.
    return json{{"range", block.a1()}, {"sheet", sheet.name}, {"values", std::move(values)}};
}

}  // namespace orlith_engine::cmd::inspect
