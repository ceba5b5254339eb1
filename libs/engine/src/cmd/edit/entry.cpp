/*
 * Writes typed or supplied values into cells: one cell, an array formula, a block of rows, or one
 * input spread over all target ranges. Text is turned into a cell by input_to_cell, which needs
 * the position it is meant for. Parameters are checked first, then the writes run in a single
 * transaction, where each handler adds the positions it writes to ctx.changed. Starting an edit in
 * the interface is the exception: it only queues a request on the session.
 */
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/range_overlap.h"
#include "orlith_engine/cmd/checks.h"
#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/shown_rows.h"
#include "orlith_engine/session.h"
#include "orlith_formula/adjust.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_core::value::Value;

// Sizes, not last indices: a row counted from zero is on the sheet only when it is below this
// number.
constexpr std::uint64_t SHEET_ROWS = 1'048'576;
constexpr std::uint64_t SHEET_COLS = 16'384;
constexpr std::uint64_t ENTRY_FILL_LIMIT = 2'000'000;
constexpr std::uint64_t ARRAY_CLEAR_LIMIT = 1'000'000;

EngineError no_such_sheet() { return EngineError::Message{"no such sheet"}; }

bool inside(const RangeRef& r, CellRef c) {
    return c.row >= r.start.row && c.row <= r.end.row && c.col >= r.start.col && c.col <= r.end.col;
}

// An empty `cell` means the input left nothing to store, so the cell is removed instead of being
// written blank. Either way the position is reported as changed.
orlith_core::Result<void, EngineError> store(Ctx& ctx, std::size_t sheet, CellRef at, std::optional<Cell> cell) {
    auto s = ctx.sheet_mut(sheet);
    if (!s) return no_such_sheet();
    if (cell) {
        s.value()->set_cell(at.row, at.col, std::move(*cell));
    } else {
        s.value()->remove_cell(at.row, at.col);
    }
    ctx.changed.emplace_back(sheet, at);
    return {};
}

// The range an array entry at `at` covers: the selection's last range when it holds the cell on the active sheet.
RangeRef array_range(const Ctx& ctx, std::size_t sheet, CellRef at) {
    const RangeRef last = ctx.sel.ranges.empty() ? RangeRef{ctx.sel.active, ctx.sel.active} : ctx.sel.ranges.back();
    // The selection is only meaningful on the active sheet. An entry aimed at another sheet, or at
    // a cell outside the last range, covers just its own cell.
    if (ctx.wb.active_sheet_index() == sheet && inside(last, at)) return last;
    return RangeRef{at, at};
}

orlith_core::Result<void, EngineError> set_array(Ctx& ctx, std::size_t sheet, CellRef at, const std::string& input) {
    const RangeRef range = array_range(ctx, sheet, at);
    const orlith_model::sheet::Sheet* shown = ctx.wb.sheet(sheet);
    if (shown == nullptr) return no_such_sheet();
    // A one-cell array formula may sit in a table; only a larger one that touches a table is
    // refused, and this happens before anything is written.
    if (cell_count(range) > 1) {
        for (const auto& table : shown->tables) {
            if (overlaps(table.range, range)) {
                return EngineError{EngineError::Message{"Multi-cell array formulas aren't allowed in tables."}};
            }
        }
    }
    // The input is read as if typed in the range's top left cell, not at `at`. With A1:B2 selected
    // and B2 active, the entry lands in A1.
    auto made = input_to_cell(input, sheet, range.start.row, range.start.col, ctx.wb);
    if (!made) return made.error();
    std::optional<Cell> cell = std::move(made).value();
    // Only a formula carries the array range. Plain text or a number is stored in the top left
    // cell alone, while the rest of the range is still emptied.
    if (cell && cell->formula) cell->formula.make_mut().array = range;

    auto s = ctx.sheet_mut(sheet);
    if (!s) return no_such_sheet();
    // Counts the positions looked at, not the cells emptied, so a huge, mostly blank range also
    // ends in bounded time.
    std::uint64_t visited = 0;
    for (std::uint32_t r = range.start.row; r <= range.end.row && visited < ARRAY_CLEAR_LIMIT; ++r) {
        for (std::uint32_t c = range.start.col; c <= range.end.col && visited < ARRAY_CLEAR_LIMIT; ++c, ++visited) {
            const orlith_model::cell::Cell* old = s.value()->cells.get(r, c);
            if (old != nullptr && old->has_content()) {
                // Emptied cells keep their style, and positions without content are skipped, so no
                // blank cells are created. `old->style` is read before set_cell runs, and `old` is
                // not used after it.
                s.value()->set_cell(r, c, Cell{.value = {}, .formula = {}, .style = old->style});
            }
        }
    }
    // Comes after the loop, which covers this cell too and would otherwise empty the entry just
    // written.
    s.value()->set_cell(range.start.row, range.start.col, cell ? std::move(*cell) : Cell{});
    ctx.changed.emplace_back(sheet, range.start);
    return {};
}

}  // namespace

orlith_core::Result<json, EngineError> cell_set(Session& session, const json& params) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    auto given = cell_param_on(session, params, "cell", sheet.value());
    if (!given) return given.error();
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError{EngineError::NoWorkbook{}};
    // Without a `cell` parameter the entry goes to the active cell.
    const CellRef at = given.value().value_or(doc->sel.active);
    if (!params.is_object() || (!params.contains("input") && !params.contains("value"))) {
        return bad("cell.set", "missing `input` (or `value`)");
    }
    // `input` wins when both keys are given.
    const std::string input = json_to_input(params.contains("input") ? params["input"] : params["value"]);
    const bool array = bool_param(params, "array").value_or(false);

    // Checked before the transaction opens, so a refused entry changes nothing. The lock comes
    // from the cell's style and matters only on a protected sheet; even then locked_cell_error,
    // which is given the unlocked ranges, may return no refusal.
    if (const orlith_model::sheet::Sheet* s = doc->wb->sheet(sheet.value()); s != nullptr && s->protection) {
        if (doc->wb->styles.get(s->style_id(at.row, at.col)).protection.locked) {
            if (auto refusal = locked_cell_error(*s, at, doc->unlocked_ranges)) {
                return EngineError{EngineError::Message{std::move(*refusal)}};
            }
        }
    }

    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        if (array) return set_array(ctx, sheet.value(), at, input);
        auto made = input_to_cell(input, sheet.value(), at.row, at.col, ctx.wb);
        if (!made) return made.error();
        return store(ctx, sheet.value(), at, std::move(made).value());
    });
    if (!done) return done.error();

    // The document is fetched again after the transaction, so the reply shows the value the sheet
    // now holds and not the text that was typed.
    const DocState* after = session.active_doc();
    const orlith_model::sheet::Sheet* now = after == nullptr ? nullptr : after->wb->sheet(sheet.value());
    const Value value = now == nullptr ? Value() : now->value(at.row, at.col);
    return json{{"cell", at.a1()}, {"value", value.display()}};
}

orlith_core::Result<json, EngineError> range_set_values(Session& session, const json& params) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    // Only the top left corner of the first target range matters. The size of the written block
    // comes from `values`, which may be larger or smaller than that range.
    const CellRef origin = ranges.value().empty() ? CellRef{} : ranges.value().front().start;
    if (!params.is_object() || !params.contains("values") || !params["values"].is_array()) {
        return bad("range.setValues", "missing `values` (array of rows)");
    }
    const json& rows = params["values"];
    if (rows.size() > SHEET_ROWS) return bad("range.setValues", "too many rows");

    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        std::uint64_t n = 0;
        auto put = [&](const json& v, std::uint64_t i, std::uint64_t j) -> orlith_core::Result<void, EngineError> {
            // Added in 64 bits, then compared with the sheet size. From the last row, 1,048,575
            // counted from zero, a second row of values gives 1,048,576 and is dropped without an
            // error.
            const std::uint64_t r = std::uint64_t{origin.row} + i;
            const std::uint64_t c = std::uint64_t{origin.col} + j;
            if (r >= SHEET_ROWS || c >= SHEET_COLS) return {};
            const CellRef at{static_cast<std::uint32_t>(r), static_cast<std::uint32_t>(c)};
            std::optional<Cell> cell;
            // JSON numbers and booleans are stored as they are and keep the cell's present style.
            // Everything else is turned into text and read like typed input.
            if (v.is_boolean() || v.is_number()) {
                const orlith_model::sheet::Sheet* s = ctx.wb.sheet(sheet.value());
                const auto style = s == nullptr ? 0 : s->style_id(at.row, at.col);
                Value value = Value::boolean(v.is_boolean() && v.get<bool>());
                if (v.is_number()) {
                    const double x = v.get<double>();
                    // The comparison with 0 turns a negative zero into a plain zero. Infinities
                    // and NaN are stored as a Num error, since a number value must be finite.
                    value = std::isfinite(x) ? Value::number(x == 0 ? 0.0 : x)
                                             : Value::error(orlith_core::value::CellError::Num);
                }
                cell = Cell{.value = std::move(value), .formula = {}, .style = style};
            } else {
                auto made = input_to_cell(json_to_input(v), sheet.value(), at.row, at.col, ctx.wb);
                if (!made) return made.error();
                cell = std::move(made).value();
            }
            // Positions off the sheet returned earlier, so the count in the reply covers only
            // cells that were handed to `store`.
            ++n;
            return store(ctx, sheet.value(), at, std::move(cell));
        };
        for (std::uint64_t i = 0; i < rows.size(); ++i) {
            const json& row = rows[i];
            // A row that is not an array stands for its first cell. From A1, the values [1, [2,
            // 3]] put 1 in A1, 2 in A2 and 3 in B2.
            if (!row.is_array()) {
                if (auto r = put(row, i, 0); !r) return r.error();
                continue;
            }
            for (std::uint64_t j = 0; j < row.size() && j < SHEET_COLS; ++j) {
                if (auto r = put(row[j], i, j); !r) return r.error();
            }
        }
        return json{{"cells", n}};
    });
}

orlith_core::Result<json, EngineError> range_fill(Session& session, const json& params) {
    auto sheet = target_sheet(session, params);
    if (!sheet) return sheet.error();
    auto ranges = target_ranges(session, params);
    if (!ranges) return ranges.error();
    if (!params.is_object() || !params.contains("input")) return bad("range.fill", "missing `input`");
    const std::string input = json_to_input(params["input"]);
    const DocState* doc = session.active_doc();
    if (doc == nullptr) return EngineError{EngineError::NoWorkbook{}};
    const CellRef anchor = doc->sel.active;
    if (const auto* shown = doc->wb->sheet(sheet.value())) ranges.value() = unfiltered_parts(*shown, ranges.value());

    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        // Read once, as if typed in the active cell, even if that cell lies outside the ranges.
        // All other positions are worked out as offsets from it.
        auto made = input_to_cell(input, sheet.value(), anchor.row, anchor.col, ctx.wb);
        if (!made) return made.error();
        // Input that yields no cell becomes a blank one, so the fill then empties the cells
        // instead of failing.
        const Cell tmpl = std::move(made).value().value_or(Cell{});
        const std::optional<orlith_formula::ast::Expr> tree =
            tmpl.formula ? tmpl.formula.expr() : std::optional<orlith_formula::ast::Expr>();
        for (const RangeRef& range : ranges.value()) {
            // The limit applies to each range by itself, not to their sum.
            if (cell_count(range) > ENTRY_FILL_LIMIT) return bad("range.fill", "range too large");
            auto s = ctx.sheet_mut(sheet.value());
            if (!s) return no_such_sheet();
            for (std::uint32_t r = range.start.row; r <= range.end.row; ++r) {
                for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) {
                    Cell cell{.value = tmpl.value, .formula = tmpl.formula, .style = tmpl.style};
                    if (tree) {
                        // Signed, because cells above or left of the active cell have negative
                        // offsets. With =A1 entered at active cell B2, B4 has dr = 2 and dc = 0
                        // and receives =A3. Each cell shifts a fresh clone, so offsets never add
                        // up from one cell to the next.
                        const auto dr = static_cast<std::int64_t>(r) - anchor.row;
                        const auto dc = static_cast<std::int64_t>(c) - anchor.col;
                        cell.formula = FormulaRef(
                            Formula::from_expr(orlith_formula::adjust::shift_relative(tree->clone(), dr, dc)));
                    }
                    // A cell already in the store keeps its own style; the style made from the
                    // input is used only where there was no cell.
                    if (const Cell* old = s.value()->cells.get(r, c)) cell.style = old->style;
                    s.value()->set_cell(r, c, std::move(cell));
                    ctx.changed.emplace_back(sheet.value(), CellRef{r, c});
                }
            }
        }
        return json(nullptr);
    });
}

orlith_core::Result<json, EngineError> begin_edit(Session& session, const json&) {
    session.requests.emplace_back(UiRequest::BeginEdit{});
    return json(nullptr);
}

}  // namespace orlith_engine::cmd::edit
