/*
 * Checks the pass that rewrites listed formulas in a store. It takes a list made by
 * `formula_cells`, hands each formula's tree and position to a callback, maps the array range if a
 * function for that is given, and returns the positions where it put a new formula. `InstallWhen`
 * decides whether an outcome is stored. The tests tell a kept formula from a rebuilt one by
 * comparing the store's handle with the one in the list.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <orlith_formula/adjust.h>
#include <orlith_model/scan/formula_rewrite.h>
#include <orlith_model/scan/formula.h>

#include "scan_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::scan;

using namespace orlith_model::scan::testing;
using orlith_formula::ast::Expr;

// The cell must exist, since the lookup is dereferenced unchecked.
std::string text_at(const CellStore& store, const char* a1) { return store.get(at(a1).row, at(a1).col)->formula.text(); }
// True while the store still holds the listed formula itself; a new formula with equal text gives
// false.
bool same_object(const CellStore& store, const FormulaEntry& entry) {
    return store.get(entry.pos.row, entry.pos.col)->formula.ptr_eq(entry.formula);
}

FormulaRewrite renaming(const char* from, const char* to, InstallWhen when) {
    // Copies the two pointers, not their characters, so the texts must outlive the rewrite; string
    // literals do. The flag is left alone, so this rewrite does not fit `Reported`.
    auto rename = [=](Expr tree, CellRef, bool&) {
        return orlith_formula::adjust::rename_sheet(std::move(tree), from, to);
    };
    return FormulaRewrite{rename, {}, when};
}

TEST(RewriteFormulas, RenameKeepsUnchangedFormulasWhileDeletionRebuildsEveryOne) {
    CellStore store = store_with({{"A1", formula_cell("Old!A1+1")}, {"B1", formula_cell("Other!A1*2")}});
    std::vector<FormulaEntry> list = formula_cells(store);
    // Only A1 refers to "Old". B1 comes out with the same text, so its formula object stays in
    // place.
    EXPECT_EQ(rewrite_formulas(store, list, renaming("Old", "New", InstallWhen::TextOrArrayChanged)),
              cells_at({"A1"}));
    EXPECT_EQ(text_at(store, "A1"), "New!A1+1");
    EXPECT_TRUE(store.get(0, 0)->formula.tree().has_value());
    EXPECT_TRUE(same_object(store, list[1]));

    const std::string_view names[] = {"New", "Other", "Gone"};
    // Holds `names` by reference, so the array must live as long as the rewrite is used.
    const FormulaRewrite deletion{[&](Expr tree, CellRef, bool&) {
                                      return orlith_formula::adjust::delete_sheet(std::move(tree), "Gone", names);
                                  },
                                  {}, InstallWhen::Always};
    // Listed anew, as the old list still holds A1's formula from before the renaming.
    list = formula_cells(store);
    // No formula mentions "Gone", yet both are replaced, because `Always` does not compare texts.
    EXPECT_EQ(rewrite_formulas(store, list, deletion), cells_at({"A1", "B1"}));
    EXPECT_EQ(text_at(store, "B1"), "Other!A1*2");
    EXPECT_FALSE(same_object(store, list[1]));
}

TEST(RewriteFormulas, ReportedChangesDecideUnderThatRule) {
    CellStore store = store_with({{"A1", formula_cell("1+1")}, {"A2", formula_cell("2+2")}});
    const std::vector<FormulaEntry> list = formula_cells(store);
    const FormulaRewrite flag_second{[](Expr tree, CellRef pos, bool& changed) {
                                         // Row index 1 is A2. Both trees come back unchanged, so
                                         // the flag alone decides what is installed.
                                         changed = pos.row == 1;
                                         return tree;
                                     },
                                     {}, InstallWhen::Reported};
    EXPECT_EQ(rewrite_formulas(store, list, flag_second), cells_at({"A2"}));
    EXPECT_TRUE(same_object(store, list[0]));
    EXPECT_FALSE(same_object(store, list[1]));
}

TEST(RewriteFormulas, UnparsableFormulasAndVanishedCellsArePassedOver) {
    CellStore store = store_with(
        {{"A1", formula_cell("SUM(")}, {"A2", formula_cell("Old!B2")}, {"A3", formula_cell("Old!B3")}});
    const std::vector<FormulaEntry> list = formula_cells(store);
    // Removes A3 after the list was taken, which leaves an entry without a cell.
    store.remove(2, 0);
    // Even under `Always`, A1 keeps its formula, as "SUM(" gives no tree to rewrite, and A3 is not
    // created again.
    EXPECT_EQ(rewrite_formulas(store, list, renaming("Old", "New", InstallWhen::Always)), cells_at({"A2"}));
    EXPECT_TRUE(same_object(store, list[0]));
    EXPECT_EQ(store.get(2, 0), nullptr);
}

TEST(RewriteFormulas, ArrayRangesAreKeptOrMapped) {
    cell::Formula formula = cell::Formula::make("Old!A1:A2*2");
    formula.array = range("C1:C2");
    CellStore store = store_with({{"C1", Cell{Value::number(1), cell::FormulaRef(formula), 0}}});
    const std::vector<FormulaEntry> list = formula_cells(store);

    rewrite_formulas(store, list, renaming("Old", "New", InstallWhen::Always));
    // Without a mapping function the rebuilt formula takes over the old array range.
    EXPECT_EQ(store.get(0, 2)->formula.array(), range("C1:C2"));

    // Only the range moves: that alone is a change.
    auto same_tree = [](Expr tree, CellRef, bool&) { return tree; };
    // Moves both ends of the range by one row, so C1:C2 becomes C2:C3.
    auto one_row_down = [](const RangeRef& r) {
        return RangeRef{{r.start.row + 1, r.start.col}, {r.end.row + 1, r.end.col}};
    };
    const FormulaRewrite shift_down{same_tree, one_row_down, InstallWhen::TextOrArrayChanged};
    // The formula stays in cell C1 with the same text; the new array range is enough to have it
    // installed and reported.
    EXPECT_EQ(rewrite_formulas(store, formula_cells(store), shift_down), cells_at({"C1"}));
    EXPECT_EQ(store.get(0, 2)->formula.array(), range("C2:C3"));
}

}  // namespace
