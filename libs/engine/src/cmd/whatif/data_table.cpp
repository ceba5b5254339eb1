/*
 * Fills a what-if table whose top row and left column hold input values and formulas. The command
 * reads the range and one or two input cells, checks them, and then works out the whole body
 * through trial runs that put edge values into the input cells. Only after every result is known
 * does a single edit transaction write them, so errors in the arguments leave the sheet untouched.
 * The computing step and the writing step share one layout, a flat list in row order, and must
 * keep agreeing on it.
 */
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::sheet::Sheet;

constexpr std::string_view DATA_TABLE_ID = "data.dataTable";
constexpr std::uint64_t MAX_BODY_CELLS = 100'000;

// An input key counts only when it holds non-empty text.
orlith_core::Result<std::optional<SheetCellRef>, EngineError> input_arg(const Session& session, const json& params,
                                                                        std::string_view key) {
    // Absent or empty text is a success with no cell, which lets the caller tell an input that was
    // left out from one that is wrong. Only text that cannot be read as a cell gives an error.
    const auto text = str_param(params, key);
    if (!text || text->empty()) return std::optional<SheetCellRef>();
    auto cell = cell_arg(session, params, key, DATA_TABLE_ID);
    if (!cell) return cell.error();
    return std::optional<SheetCellRef>(*cell);
}

// Both ends of the range count, so the edges and the corner are inside as well as the body. An
// input that was not given, or one on another sheet, is never inside.
bool inside(const SheetRange& table, const std::optional<SheetCellRef>& input) {
    if (!input || input->sheet != table.sheet) return false;
    const RangeRef& r = table.range;
    const CellRef c = input->cell;
    return c.row >= r.start.row && c.row <= r.end.row && c.col >= r.start.col && c.col <= r.end.col;
}

Value value_at(const Sheet* sheet, std::uint32_t row, std::uint32_t col) {
    return sheet ? sheet->value(row, col) : Value();
}

// The body's results row by row, each row left to right.
std::vector<Value> compute(Trial& trial, const Sheet* sheet, const SheetRange& table,
                           const std::optional<SheetCellRef>& row_input,
                           const std::optional<SheetCellRef>& column_input) {
    const RangeRef& r = table.range;
    const std::uint32_t r0 = r.start.row;
    const std::uint32_t c0 = r.start.col;
    // The first row and column are edges, so the differences count body cells only. For A1:C4,
    // `rows` is 3 and `cols` is 2, and `body` gets 6 slots.
    const std::size_t rows = r.end.row - r0;
    const std::size_t cols = r.end.col - c0;
    std::vector<Value> body(rows * cols);
    if (row_input && column_input) {
        std::vector<Value> across;
        for (std::uint32_t c = c0 + 1; c <= r.end.col; ++c) across.push_back(value_at(sheet, r0, c));
        std::vector<Value> down;
        for (std::uint32_t row = r0 + 1; row <= r.end.row; ++row) down.push_back(value_at(sheet, row, c0));
        // With two inputs the only formula read is the one in the corner. Top-edge values go into
        // the row input and left-edge values into the column input, with one run per body cell, so
        // A1:C4 takes 6 runs.
        const TrialOutput corner{table.sheet, r.start};
        for (std::size_t i = 0; i < rows; ++i) {
            for (std::size_t k = 0; k < cols; ++k) {
                const TrialInput inputs[] = {{row_input->sheet, row_input->cell, across[k]},
                                             {column_input->sheet, column_input->cell, down[i]}};
                body[i * cols + k] = trial.run(inputs, {&corner, 1}).front();
            }
        }
        return body;
    }
    // One variable: one run per input value, reading every formula of the other edge.
    const bool by_column = column_input.has_value();
    // Getting here means exactly one input is set, provided the caller passed at least one; with
    // neither, this would dereference an empty optional.
    const SheetCellRef& input = by_column ? *column_input : *row_input;
    const std::size_t runs = by_column ? rows : cols;
    const std::size_t formulas = by_column ? cols : rows;
    std::vector<TrialOutput> outputs;
    // The formulas lie on the edge that does not hold the input values: the top row for a column
    // input, the left column for a row input. Counting from 1 skips the corner.
    for (std::size_t k = 1; k <= formulas; ++k)
        outputs.push_back(by_column ? TrialOutput{table.sheet, CellRef{r0, static_cast<std::uint32_t>(c0 + k)}}
                                    : TrialOutput{table.sheet, CellRef{static_cast<std::uint32_t>(r0 + k), c0}});
    std::vector<Value> values;
    for (std::size_t i = 1; i <= runs; ++i) {
        const auto at = static_cast<std::uint32_t>(i);
        values.push_back(by_column ? value_at(sheet, r0 + at, c0) : value_at(sheet, r0, c0 + at));
    }
    // Each run fills one body row for a column input, or one body column for a row input. With 3
    // rows and 2 columns, a row input's run 1 and formula 2 land at 2 * 2 + 1 = 5, the last slot.
    for (std::size_t i = 0; i < runs; ++i) {
        const TrialInput one{input.sheet, input.cell, values[i]};
        std::vector<Value> results = trial.run({&one, 1}, outputs);
        for (std::size_t k = 0; k < formulas; ++k)
            body[by_column ? i * cols + k : k * cols + i] = std::move(results[k]);
    }
    return body;
}

}  // namespace

CommandResult data_table(Session& session, const json& params) {
    const auto table = range_arg(session, params, "range", DATA_TABLE_ID);
    if (!table) return table.error();
    const auto row_input = input_arg(session, params, "rowInput");
    if (!row_input) return row_input.error();
    const auto column_input = input_arg(session, params, "columnInput");
    if (!column_input) return column_input.error();
    if (!*row_input && !*column_input) return bad(DATA_TABLE_ID, "give `rowInput`, `columnInput` or both");
    const RangeRef& r = table->range;
    // Widened to 64 bits before the subtraction so that the product checked against the limit
    // below cannot overflow.
    const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row;
    const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col;
    if (rows < 1 || cols < 1) return bad(DATA_TABLE_ID, "the table needs at least two rows and two columns");
    if (rows * cols > MAX_BODY_CELLS)
        return bad(DATA_TABLE_ID, "the table body is too large (" + std::to_string(MAX_BODY_CELLS) + " cells max)");
    // An input cell within the table would be overwritten by the results or would be one of the
    // edge cells the runs read from.
    if (inside(*table, *row_input) || inside(*table, *column_input))
        return EngineError(EngineError::Message{"Input cell reference is not valid."});
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();

    Trial trial = Trial::make(*doc.value());
    const std::vector<Value> body =
        compute(trial, doc.value()->wb->sheet(table->sheet), *table, *row_input, *column_input);

    // The body starts one row and one column past the corner, so A1:C4 writes to B2:C4.
    const RangeRef body_range{CellRef{r.start.row + 1, r.start.col + 1}, r.end};
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(table->sheet);
        if (!sheet) return sheet.error();
        ctx.changed.reserve(body.size());
        std::size_t i = 0;
        // `body` is consumed by a running index, so this iteration has to visit the cells row by
        // row, left to right, as `compute` laid them out.
        for (const CellRef cell : body_range.iter()) {
            sheet.value()->set_value(cell.row, cell.col, body[i++]);
            ctx.changed.emplace_back(table->sheet, cell);
        }
        return {};
    });
    if (!done) return done.error();
    const char* mode = *row_input && *column_input ? "twoVariable" : *column_input ? "column" : "row";
    // The cells received plain values, not formulas, which is what `static` tells the client.
    return json{{"cells", body.size()}, {"mode", mode}, {"range", body_range.a1()}, {"static", true}};
}

}  // namespace orlith_engine::cmd::whatif
