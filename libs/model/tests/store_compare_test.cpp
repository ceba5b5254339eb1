/*
 * Checks two ways of summing up a store: used_range, the smallest range around its entries, and
 * diff, the positions where two stores differ. The range tests edit a store and compare the result
 * with a hand-written range and with one worked out from all positions. The diff tests fix the
 * order of the listed positions and what counts as a difference. Copies are taken before edits, so
 * they also show that an edit does not leak into the other store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::store;

using namespace orlith_model::store::testing;

TEST(CellStoreUsedRange, CoversEveryStoredCell) {
    EXPECT_FALSE(CellStore().used_range().has_value());
    EXPECT_EQ(store_of({{7, 3, 1}}).used_range(), (RangeRef{{7, 3}, {7, 3}}));
    // The corners come from different cells: the lowest column is from row 100 and the highest
    // from row 0.
    EXPECT_EQ(store_of({{0, 5, 1}, {100, 2, 1}}).used_range(), (RangeRef{{0, 2}, {100, 5}}));
    CellStore styled;
    styled.set(4, 9, style_cell(2));
    styled.set(9, 4, number_cell(1));
    EXPECT_EQ(styled.used_range(), (RangeRef{{4, 4}, {9, 9}}));
}

// The used range is kept per band as cells come and go; it must shrink back
// exactly when the cells at its edges leave.
TEST(CellStoreUsedRange, FollowsRemovalsAndShifts) {
    struct Case {
        const char* name;
        std::function<void(CellStore&)> edit;
        std::optional<RangeRef> expected;
    };
    // The starting cells lie in three bands, rows 0, 70 and 130, so an edge may belong to one band
    // alone. Shifting columns from 5 by -3 puts (0,5) on (0,2) and (0,9) on (0,6), which makes 6
    // the last column.
    const Case cases[] = {
        {"removing the rightmost cell", [](CellStore& s) { s.remove(0, 9); }, RangeRef{{0, 2}, {130, 7}}},
        {"setting the leftmost cell blank", [](CellStore& s) { s.set(0, 2, Cell{}); }, RangeRef{{0, 5}, {130, 9}}},
        {"removing a cell inside", [](CellStore& s) { s.remove(0, 5); }, RangeRef{{0, 2}, {130, 9}}},
        {"emptying the top band", [](CellStore& s) { s.take_range(RangeRef{{0, 0}, {63, 16383}}); },
         RangeRef{{70, 5}, {130, 7}}},
        {"taking the right columns", [](CellStore& s) { s.take_range(RangeRef{{0, 6}, {200, 9}}); },
         RangeRef{{0, 2}, {70, 5}}},
        {"shifting columns left", [](CellStore& s) { s.shift_cols(5, -3); }, RangeRef{{0, 2}, {130, 6}}},
        {"shifting rows down", [](CellStore& s) { s.shift_rows(70, 1000); }, RangeRef{{0, 2}, {1130, 9}}},
        {"shifting cells off the sheet", [](CellStore& s) { s.shift_cols_in_rows(0, 0, 3, 16380); },
         RangeRef{{0, 2}, {130, 7}}},
        {"emptying a cell through get_mut keeps its entry", [](CellStore& s) { *s.get_mut(0, 9) = Cell{}; },
         RangeRef{{0, 2}, {130, 9}}},
        {"removing everything", [](CellStore& s) { s.take_range(RangeRef{{0, 0}, {200, 16383}}); }, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellStore store = store_of({{0, 2, 1}, {0, 5, 1}, {0, 9, 1}, {70, 5, 1}, {130, 7, 1}});
        // The copy is made before the edit and must still report the full range afterwards.
        const CellStore snapshot = store;
        c.edit(store);
        EXPECT_EQ(store.used_range(), c.expected);
        EXPECT_EQ(store.used_range(), used_range_of(positions(store)));
        EXPECT_EQ(snapshot.used_range(), (RangeRef{{0, 2}, {130, 9}}));
    }
}

TEST(CellStoreDiff, UnchangedCopyIsEmptyAndOneEditIsListed) {
    CellStore original = store_of({{0, 0, 1}, {100, 4, 2}, {5000, 1, 3}});
    CellStore copy = original;
    EXPECT_TRUE(copy.diff(original).empty());
    copy.set(100, 4, number_cell(9));
    EXPECT_EQ(copy.diff(original), (std::vector<CellRef>{{100, 4}}));
    EXPECT_EQ(original.diff(copy), (std::vector<CellRef>{{100, 4}}));
}

// A cell that differs on both sides is listed once, with this side's cells, so (1,5) comes before
// (0,0) although its row is lower down.
TEST(CellStoreDiff, ThisSideFirstThenCellsOnlyTheOtherHas) {
    CellStore self = store_of({{1, 5, 1}});
    CellStore other = store_of({{1, 5, 2}, {0, 0, 3}});
    EXPECT_EQ(self.diff(other), (std::vector<CellRef>{{1, 5}, {0, 0}}));
}

TEST(CellStoreDiff, BandsInKeyOrderRowsAndColumnsOnOneSide) {
    CellStore self = store_of({{200, 1, 1}, {3, 4, 1}, {3, 9, 1}});
    CellStore other = store_of({{3, 4, 1}, {3, 2, 1}, {4, 0, 1}, {70, 0, 1}});
    // Within band 0 this side's (3,9) precedes the other side's (3,2) and (4,0). Band 1 with
    // (70,0) and band 3 with (200,1) follow by key, and the equal (3,4) is left out.
    EXPECT_EQ(self.diff(other), (std::vector<CellRef>{{3, 9}, {3, 2}, {4, 0}, {70, 0}, {200, 1}}));
}

// Comparison follows floating-point equality: 0.0 equals -0.0, while NaN differs even from another
// NaN.
TEST(CellStoreDiff, ComparesNumbersAsFloats) {
    CellStore zero = store_of({{0, 0, 0.0}});
    CellStore minus_zero = store_of({{0, 0, -0.0}});
    EXPECT_TRUE(zero.diff(minus_zero).empty());
    CellStore nan_a = store_of({{0, 0, NAN}});
    CellStore nan_b = store_of({{0, 0, NAN}});
    EXPECT_EQ(nan_a.diff(nan_b), (std::vector<CellRef>{{0, 0}}));
}

TEST(CellStoreDiff, StyleAndFormulaCount) {
    CellStore a = store_of({{0, 0, 1}});
    CellStore b = a;
    // Writing through get_mut changes b alone, so the number stays equal and just the style
    // differs.
    b.get_mut(0, 0)->style = 4;
    EXPECT_EQ(a.diff(b).size(), 1u);
    CellStore c = a;
    c.get_mut(0, 0)->formula = cell::FormulaRef(cell::Formula{"1", {}, {}});
    EXPECT_EQ(a.diff(c).size(), 1u);
}

}  // namespace
