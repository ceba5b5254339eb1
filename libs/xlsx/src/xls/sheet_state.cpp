/*
 * Collects one worksheet's cells, then attaches the formulas that could not be placed while the
 * cells streamed in. Plain cells go through put into the builder; finish turns the builder into
 * the sheet's store, matches waiting references with their array or shared bodies and reports the
 * notes. It has to run last, since attach works on the finished store. A refusal by the budget
 * leaves as a thrown Stop.
 */
#include "sheet_state.h"

#include <algorithm>

#include "orlith_core/cell_text.h"
#include "orlith_formula/printer.h"
#include "stop.h"

namespace orlith_xlsx::xls {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;

namespace {

constexpr std::uint32_t LAST_COL = 255;

}  // namespace

std::optional<CellRef> SheetState::put(std::uint32_t row, std::uint32_t col, std::uint16_t xf, Value value,
                                       std::optional<bool> was_cut) {
    if (col > LAST_COL) {
        ++outside;
        return std::nullopt;
    }
    const StyleId style = style_of(xf);
    // An unstyled empty cell is not stored and costs no budget, but its position still counts as
    // valid.
    if (value.is_empty() && style == 0) return CellRef{row, col};
    must(budget.cell());
    // A known was_cut replaces the call to cut, so a shared text cut earlier is counted again for
    // each cell that uses it.
    if (was_cut ? *was_cut : orlith_core::cell_text::cut(value)) ++budget.texts_cut;
    cells.append(row, col, Cell{std::move(value), {}, style});
    return CellRef{row, col};
}

void SheetState::note(std::string reason) {
    // Each reason is kept once, so finish warns once for it however many formulas share it.
    if (std::find(notes.begin(), notes.end(), reason) == notes.end()) notes.push_back(std::move(reason));
}

FormulaRef SheetState::formula_at(std::uint32_t row, std::uint32_t col, const Parsed& block, formula::Context context,
                                  std::optional<RangeRef> array) {
    auto tree = formula::decode(block.formula, block.extra, row, col, context, globals.links);
    if (!tree) {
        note(tree.error());
        return {};
    }
    std::string text;
    orlith_formula::printer::write_expr(text, *tree);
    // One shared body can stand behind millions of cells: its text counts for each.
    must(budget.text(text.size()));
    // Only an array of more than one cell carries its range; a one-cell array is handled like an
    // ordinary formula.
    const bool spans = array && (array->start.row != array->end.row || array->start.col != array->end.col);
    const auto make = [&] {
        std::optional<Formula> formula = Formula::parsed(text);
        if (!formula) {
            note("syntax Plenara Zarara can't parse yet");
            return FormulaRef();
        }
        if (spans) formula->array = array;
        return FormulaRef(std::move(*formula));
    };
    // A spanning formula is built anew, because its range must not reach other cells that happen
    // to have the same text.
    return spans ? make() : formulas.get(text, row, col, make);
}

void SheetState::attach(std::uint32_t row, std::uint32_t col, const Parsed& block, formula::Context context,
                        std::optional<RangeRef> array) {
    FormulaRef formula = formula_at(row, col, block, context, array);
    if (!formula) return;
    if (Cell* cell = sheet.cells.get_mut(row, col)) {
        cell->formula = std::move(formula);
    } else {
        sheet.cells.set(row, col, Cell{Value(), std::move(formula), 0});
    }
}

void SheetState::settle() {
    if (!held) return;
    cells.append(held->row, held->col, std::move(held->cell));
    held.reset();
}

void SheetState::finish(ReadReport& report) {
    settle();
    sheet.cells = cells.finish();
    cols.expand_into(sheet.cols.make_mut());

    for (const Pending& p : references) {
        const std::uint64_t anchor = key(p.anchor_row, p.anchor_col);
        // An array body wins over a shared one at the same anchor. Only the anchor's own reference
        // attaches it; the covered cells are left to the next loop.
        if (const auto array = arrays.find(anchor); array != arrays.end()) {
            if (p.row == p.anchor_row && p.col == p.anchor_col)
                attach(p.row, p.col, array->second.second, formula::Context::Array, array->second.first);
        } else if (const auto body = shared.find(anchor); body != shared.end()) {
            attach(p.row, p.col, body->second, formula::Context::Shared, std::nullopt);
        } else {
            note("a shared formula that is missing from the file");
        }
    }
    // The cells an array formula covers show its result, so they hold nothing of their own.
    for (const Pending& p : references) {
        if (p.row == p.anchor_row && p.col == p.anchor_col) continue;
        const Cell* anchor = sheet.cells.get(p.anchor_row, p.anchor_col);
        // If the anchor's formula could not be kept, there is no range here and the covered cells
        // keep their saved values.
        if (!anchor || !anchor->formula || !anchor->formula.array()) continue;
        const RangeRef& range = *anchor->formula.array();
        if (p.row < range.start.row || p.row > range.end.row || p.col < range.start.col || p.col > range.end.col)
            continue;
        sheet.cells.set(p.row, p.col, Cell{Value(), {}, sheet.style_id(p.row, p.col)});
    }

    if (outside > 0) report.warn(std::to_string(outside) + " cells outside the grid were skipped.");
    for (const std::string& n : notes)
        report.warn("Some formulas use " + n + "; their saved results were kept as values.");
}

}  // namespace orlith_xlsx::xls
