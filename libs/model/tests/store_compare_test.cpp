#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "store_fixture.h"

namespace orlith_model::store {
namespace {

using namespace testing;

TEST(CellStoreUsedRange, CoversEveryStoredCell) {
    EXPECT_FALSE(CellStore().used_range().has_value());
    EXPECT_EQ(store_of({{7, 3, 1}}).used_range(), (RangeRef{{7, 3}, {7, 3}}));
    EXPECT_EQ(store_of({{0, 5, 1}, {100, 2, 1}}).used_range(), (RangeRef{{0, 2}, {100, 5}}));
    CellStore styled;
    styled.set(4, 9, style_cell(2));
    styled.set(9, 4, number_cell(1));
    EXPECT_EQ(styled.used_range(), (RangeRef{{4, 4}, {9, 9}}));
}

TEST(CellStoreDiff, UnchangedCopyIsEmptyAndOneEditIsListed) {
    CellStore original = store_of({{0, 0, 1}, {100, 4, 2}, {5000, 1, 3}});
    CellStore copy = original;
    EXPECT_TRUE(copy.diff(original).empty());
    copy.set(100, 4, number_cell(9));
    EXPECT_EQ(copy.diff(original), (std::vector<CellRef>{{100, 4}}));
    EXPECT_EQ(original.diff(copy), (std::vector<CellRef>{{100, 4}}));
}

TEST(CellStoreDiff, ThisSideFirstThenCellsOnlyTheOtherHas) {
    CellStore self = store_of({{1, 5, 1}});
    CellStore other = store_of({{1, 5, 2}, {0, 0, 3}});
    EXPECT_EQ(self.diff(other), (std::vector<CellRef>{{1, 5}, {0, 0}}));
}

TEST(CellStoreDiff, BandsInKeyOrderRowsAndColumnsOnOneSide) {
    CellStore self = store_of({{200, 1, 1}, {3, 4, 1}, {3, 9, 1}});
    CellStore other = store_of({{3, 4, 1}, {3, 2, 1}, {4, 0, 1}, {70, 0, 1}});
    EXPECT_EQ(self.diff(other), (std::vector<CellRef>{{3, 9}, {3, 2}, {4, 0}, {70, 0}, {200, 1}}));
}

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
    b.get_mut(0, 0)->style = 4;
    EXPECT_EQ(a.diff(b).size(), 1u);
    CellStore c = a;
    c.get_mut(0, 0)->formula = cell::FormulaRef(cell::Formula{"1", {}, {}});
    EXPECT_EQ(a.diff(c).size(), 1u);
}

}  // namespace
}  // namespace orlith_model::store
