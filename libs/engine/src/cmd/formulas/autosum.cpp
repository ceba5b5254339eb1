/*
 * Puts totals next to numbers. auto_sum settles the sheet, the function name and the target range,
 * then takes one of two paths: a single cell looks for a block of numbers above it, then to its
 * left, and gets one formula or an open editor; a larger range gets a row of totals, worked out
 * first by range_totals and then written together by write_totals. The sheet is only read while
 * the formulas are planned, and changes go through cell.set or an edit transaction, so a refused
 * range leaves it untouched.
 */
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;

// Rows count from zero, so this is the row shown as 1048576.
constexpr std::uint32_t LAST_ROW = 1'048'575;

bool is_number(const Sheet& sheet, std::uint32_t row, std::uint32_t col) { return sheet.value(row, col).is_number(); }
bool is_empty(const Sheet& sheet, std::uint32_t row, std::uint32_t col) { return sheet.value(row, col).is_empty(); }

// The numbers above the cell; one empty cell between numbers is bridged, never one in row 0.
std::optional<RangeRef> column_block(const Sheet& sheet, CellRef at) {
    // The block has to touch the cell: anything but a number directly above means no block, and
    // one_cell then tries the row.
    if (at.row == 0 || !is_number(sheet, at.row - 1, at.col)) return std::nullopt;
    std::uint32_t top = at.row - 1;
    while (top > 0) {
        // With numbers in A1:A2 and A4:A5 and the cell at A6, `top` starts at row index 4 and goes
        // to 3; index 2 is empty but index 1 holds a number, so the gap is crossed and the block
        // is A1:A5. Two empty cells in a row end it. The test `top > 1` also keeps the unsigned
        // `top - 2` from wrapping.
        const bool bridged = top > 1 && is_empty(sheet, top - 1, at.col) && is_number(sheet, top - 2, at.col);
        if (!is_number(sheet, top - 1, at.col) && !bridged) break;
        --top;
    }
    return RangeRef{CellRef{top, at.col}, CellRef{at.row - 1, at.col}};
}

// The numbers left of the cell, without gaps.
std::optional<RangeRef> row_block(const Sheet& sheet, CellRef at) {
    if (at.col == 0 || !is_number(sheet, at.row, at.col - 1)) return std::nullopt;
    std::uint32_t left = at.col - 1;
    while (left > 0 && is_number(sheet, at.row, left - 1)) --left;
    return RangeRef{CellRef{at.row, left}, CellRef{at.row, at.col - 1}};
}

std::string formula_text(std::string_view function, const RangeRef& block) {
    return "=" + std::string(function) + "(" + block.a1() + ")";
}

// A given "range" wins over the selection, and only its first area counts; of several selected
// areas the last one is taken.
orlith_core::Result<RangeRef, EngineError> target(const Session& session, const DocState& doc, const json& params) {
    if (const auto text = str_param(params, "range")) {
        auto ranges = target_ranges(session, json{{"range", *text}});
        if (!ranges) return ranges.error();
        if (ranges->empty()) return RangeRef{CellRef{0, 0}, CellRef{0, 0}};
        return ranges->front();
    }
    if (doc.sel.ranges.empty()) return RangeRef{doc.sel.active, doc.sel.active};
    return doc.sel.ranges.back();
}

CommandResult one_cell(Session& session, const Sheet& sheet, CellRef at, std::string_view function, bool enter) {
    std::optional<RangeRef> block = column_block(sheet, at);
    if (!block) block = row_block(sheet, at);
    if (!block) {
        // Without numbers nearby nothing is written: the editor opens on an empty call such as
        // "=SUM()" for the user to fill in.
        session.requests.emplace_back(UiRequest::BeginEdit{"=" + std::string(function) + "()"});
        return json();
    }
    const std::string formula = formula_text(function, *block);
    if (!enter) {
        session.requests.emplace_back(UiRequest::BeginEdit{formula});
        return json{{"formula", formula}};
    }
    // `sheet` must not be read after this call, since the command it runs changes the workbook.
    auto set = session.execute("cell.set", json{{"cell", at.a1()}, {"input", formula}});
    if (!set) return set.error();
    return json{{"formula", formula}};
}

struct Total {
    CellRef at;
    std::string formula;
};

// One total per column that holds data: in the range's last row while it is
// empty, else in the row below.
orlith_core::Result<std::vector<Total>, EngineError> range_totals(const Sheet& sheet, const RangeRef& range,
                                                                  std::string_view function) {
    std::vector<Total> totals;
    const auto used = sheet.cells.used_range();
    if (!used) return totals;
    const std::uint32_t c1 = range.start.col;
    // Cutting the columns at the used range keeps a selection of whole rows from producing totals
    // far beyond the data.
    const std::uint32_t c2 = std::min(range.end.col, used->end.col);
    if (c1 > c2) return totals;
    const std::uint32_t r1 = range.start.row;
    const std::uint32_t r2 = range.end.row;
    bool last_row_holds_data = false;
    for (std::uint32_t c = c1; c <= c2 && !last_row_holds_data; ++c) last_row_holds_data = !is_empty(sheet, r2, c);
    if (last_row_holds_data && r2 >= LAST_ROW)
        return EngineError(EngineError::Message{"There's no room below the selection for the totals."});

    // Returning here also protects the subtraction below: once past it, an empty last row lies
    // under at least one other row, so `r2 - 1` can't wrap.
    if (!last_row_holds_data && r1 == r2) {
        // A one-row empty target would total itself: each column takes the
        // block above its total cell, and gets no total without one.
        for (std::uint32_t c = c1; c <= c2; ++c)
            if (const auto block = column_block(sheet, CellRef{r2, c}))
                totals.push_back(Total{CellRef{r2, c}, formula_text(function, *block)});
        return totals;
    }
    // For B2:C5 with row 5 empty, B5 gets =SUM(B2:B4). If only C5 holds data, both totals move to
    // row 6 and B6 gets =SUM(B2:B5): one filled cell shifts the whole row, so the totals stay
    // aligned.
    const std::uint32_t total_row = last_row_holds_data ? r2 + 1 : r2;
    const std::uint32_t last_data = last_row_holds_data ? r2 : r2 - 1;
    totals.reserve(c2 - c1 + 1);
    for (std::uint32_t c = c1; c <= c2; ++c)
        totals.push_back(
            Total{CellRef{total_row, c}, formula_text(function, RangeRef{CellRef{r1, c}, CellRef{last_data, c}})});
    return totals;
}

// All totals share one transaction, and the first formula that can't be made ends it with its
// error.
CommandResult write_totals(Session& session, std::size_t sheet_index, const std::vector<Total>& totals) {
    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        for (const Total& total : totals) {
            auto made = edit::input_to_cell(total.formula, sheet_index, total.at.row, total.at.col, ctx.wb);
            if (!made) return made.error();
            // Input may also come out as no cell at all, in which case the position is cleared.
            if (auto cell = std::move(made).value())
                sheet.value()->set_cell(total.at.row, total.at.col, std::move(*cell));
            else
                sheet.value()->remove_cell(total.at.row, total.at.col);
            // Each written position is reported to the transaction, as set_cell is called on the
            // sheet directly.
            ctx.changed.emplace_back(sheet_index, total.at);
        }
        return {};
    });
    if (!done) return done.error();
    return json();
}

}  // namespace

CommandResult auto_sum(Session& session, const json& params) {
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *doc.value()->wb;
    const std::optional<std::size_t> sheet_index = wb.active_sheet_index();
    const Sheet* sheet = sheet_index ? wb.sheet(*sheet_index) : nullptr;
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});

    const auto function_param = str_param(params, "function");
    // Upper-cased but not checked against a list: "average" becomes AVERAGE, and another name goes
    // into the formula as it is.
    const std::string function = orlith_core::utf8::ascii_uppercase(function_param.value_or("SUM"));
    auto range = target(session, *doc.value(), params);
    if (!range) return range.error();

    if (range->start == range->end)
        return one_cell(session, *sheet, range->start, function, bool_param(params, "enter").value_or(true));
    auto totals = range_totals(*sheet, *range, function);
    if (!totals) return totals.error();
    // An empty plan opens no transaction.
    if (totals->empty()) return json();
    return write_totals(session, *sheet_index, *totals);
}

}  // namespace orlith_engine::cmd::formulas
