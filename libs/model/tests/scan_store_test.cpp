/*
 * Runs each scan over small cell stores built from A1-style names and compares the result with
 * rows, counts and positions worked out by hand. The stores mix values, formulas and style-only
 * cells, since the scans differ in which of these they count. The last test gives the scans an
 * empty store.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include <orlith_model/scan/store.h>

#include "scan_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::scan;

using namespace orlith_model::scan::testing;

TEST(CellRows, OneEntryPerStoredCellInAscendingRows) {
    CellStore store = store_with({{"C200", value_cell(Value::number(1))},
                                  {"A3", value_cell(Value::number(1))},
                                  {"B3", value_cell(Value(), 2)},
                                  {"Z3", formula_cell("1")}});
    // Row indexes start at 0: row 3 gives 2 once for each of its three cells, the style-only B3
    // included, and C200 gives 199.
    EXPECT_EQ(cell_rows(store), (std::vector<std::uint32_t>{2, 2, 2, 199}));
}

TEST(CellCounts, FormulasAndDataCountApart) {
    CellStore store = store_with({{"A1", formula_cell("Z9")},  // shows Empty
                                  {"A2", value_cell(Value::number(1))},
                                  {"A3", value_cell(Value(), 7)}});
    // A1 is no data cell because its value is Empty, and the style-only A3 falls in neither count.
    EXPECT_EQ(count_formulas(store), 1u);
    EXPECT_EQ(count_cells_with_data(store), 1u);
}

CellStore array_formula_at(const char* cell, RangeRef array) {
    cell::Formula formula = cell::Formula::make("{1,2;3,4}");
    // The array is set apart from the formula's own cell, so the two can lie far from each other.
    formula.array = array;
    return store_with({{cell, Cell{Value::number(1), cell::FormulaRef(formula), 0}}});
}

TEST(ArrayFormulaOverlap, TheArrayRangeDecidesWhereverTheFormulaLies) {
    struct Case {
        const char* name;
        CellStore store;
        bool overlaps;
    };
    const Case cases[] = {
        {"C1:D2 meets the table", array_formula_at("Z100", range("C1:D2")), true},
        {"corners given swapped", array_formula_at("Z100", RangeRef{at("D2"), at("C1")}), true},
        {"one cell never counts", array_formula_at("C3", range("C3")), false},
        {"beside the table", array_formula_at("C3", range("F1:G9")), false},
        {"a plain formula inside", store_with({{"C3", formula_cell("1")}}), false},
    };
    // C1:D2 shares only C2:D2 with B2:E5, and that is enough.
    for (const Case& c : cases) EXPECT_EQ(array_formula_overlaps(c.store, range("B2:E5")), c.overlaps) << c.name;
}

TEST(StoredPositionSet, HoldsEveryStoredCell) {
    CellStore store = store_with({{"B70", value_cell(Value(), 1)}, {"C1", value_cell(Value::number(1))}});
    EXPECT_EQ(stored_position_set(store), (std::set<CellRef>{at("C1"), at("B70")}));
}

TEST(StoreScans, EmptyStoreGivesNothing) {
    const CellStore store;
    EXPECT_TRUE(cell_rows(store).empty());
    EXPECT_EQ(count_formulas(store), 0u);
    EXPECT_EQ(count_cells_with_data(store), 0u);
    EXPECT_FALSE(array_formula_overlaps(store, range("A1:XFD1048576")));
    EXPECT_TRUE(stored_position_set(store).empty());
}

}  // namespace
