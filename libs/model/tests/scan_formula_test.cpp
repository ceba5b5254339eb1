/*
 * Checks the list of formula cells that a scan takes from a store: which cells are in it, in what
 * order, and who owns the formulas. Entries hold handles to the stored formulas, so the list stays
 * usable after the store has changed.
 */
#include <gtest/gtest.h>

#include <vector>

#include <orlith_model/scan/formula.h>

#include "scan_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::scan;

using namespace orlith_model::scan::testing;

std::vector<CellRef> positions_of(const std::vector<FormulaEntry>& entries) {
    std::vector<CellRef> out;
    for (const FormulaEntry& e : entries) out.push_back(e.pos);
    return out;
}

TEST(FormulaCells, ListsFormulaCellsOnlyInRowMajorOrder) {
    // Deliberately out of order. C1 has only a style and is left out, while A70 counts although it
    // shows no value.
    CellStore store = store_with({{"B2", formula_cell("A1+1", Value::number(2))},
                                  {"A2", formula_cell("\"\"", Value::from(""))},  // shows an empty text
                                  {"A1", value_cell(Value::number(1))},
                                  {"C1", value_cell(Value(), 3)},
                                  {"A70", formula_cell("Z9")}});
    EXPECT_EQ(positions_of(formula_cells(store)), cells_at({"A2", "B2", "A70"}));
    EXPECT_TRUE(formula_cells(store_with({{"A1", value_cell(Value::number(1))}})).empty());
    EXPECT_TRUE(formula_cells(CellStore()).empty());
}

TEST(FormulaCells, EntriesShareTheFormulaAndOutliveItsReplacement) {
    CellStore store = store_with({{"A1", formula_cell("1+2")}});
    // It also keeps the formula alive once the store and the list have let go, so the count can
    // still be read at the end.
    const cell::FormulaRef stored = store.get(0, 0)->formula;  // a second handle, for looking
    const std::uint32_t before = stored.use_count();
    std::vector<FormulaEntry> list = formula_cells(store);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].formula.ptr_eq(stored));
    EXPECT_EQ(stored.use_count(), before + 1);

    store.get_mut(0, 0)->formula = cell::FormulaRef(cell::Formula::make("3"));
    EXPECT_EQ(list[0].formula.text(), "1+2");
    list.clear();
    // With the store and `stored` as the only holders, `before` is 2. The list makes it 3, the
    // replacement 2 and clearing the list 1.
    EXPECT_EQ(stored.use_count(), before - 1);
}

}  // namespace
