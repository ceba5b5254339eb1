/*
 * Checks which entries iteration over a CellStore yields and in what order, for the whole store,
 * for a clipped range and for part of one row. Stores are filled out of order or across bands,
 * then the yielded positions are compared with a row-major list. The last test, built only without
 * NDEBUG, expects the process to die when a store is written during a loop over it.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <ranges>
#include <vector>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::store;

using namespace orlith_model::store::testing;

static_assert(std::ranges::input_range<CellRange>);

TEST(CellStoreIter, RowMajorAcrossBands) {
    CellStore store = store_of({{70, 2, 1}, {3, 5, 2}, {3, 1, 3}});
    EXPECT_EQ(positions(store), (std::vector<CellRef>{{3, 1}, {3, 5}, {70, 2}}));
}

TEST(CellStoreIter, EmptyStoreYieldsNothing) {
    CellStore store;
    EXPECT_TRUE(positions(store).empty());
    EXPECT_EQ(store.iter_range(RangeRef{{0, 0}, {1048575, 16383}}).begin(), std::default_sentinel);
}

TEST(CellStoreIter, RangeClipsRowsAndColumns) {
    // The cells numbered 0 lie just outside the range, above, below or to the right, so yielding
    // one also fails the check on its number. The range covers the end of band 0 and the start of
    // band 1.
    CellStore store = store_of({{59, 0, 0}, {60, 0, 1}, {60, 4, 0}, {64, 3, 2}, {70, 1, 3}, {71, 1, 0}, {200, 1, 0}});
    std::vector<CellRef> got;
    for (auto [pos, cell] : store.iter_range(RangeRef{{60, 0}, {70, 3}})) {
        got.push_back(pos);
        EXPECT_NE(cell.value.as_number(), 0);
    }
    EXPECT_EQ(got, (std::vector<CellRef>{{60, 0}, {64, 3}, {70, 1}}));
}

TEST(CellStoreIter, SingleCellRange) {
    CellStore store = store_of({{8, 8, 1}, {8, 9, 2}});
    // Both corners of a range are inclusive, so equal corners still cover one cell.
    auto count = [&](CellRef c) { return std::ranges::distance(store.iter_range(RangeRef{c, c})); };
    EXPECT_EQ(count({8, 8}), 1);
    EXPECT_EQ(count({8, 7}), 0);
    EXPECT_EQ(count({9, 8}), 0);
}

TEST(CellStoreIter, WholeColumnYieldsThatColumnInRowOrder) {
    CellStore store;
    std::vector<CellRef> expected;
    // The step is larger than a band's 64 rows, so each filled row is in a band of its own, and
    // column 2 must be found among five in it.
    for (std::uint32_t row = 0; row < 1048576; row += 9973) {
        for (std::uint32_t col = 0; col < 5; ++col) store.set(row, col, number_cell(1));
        expected.push_back(CellRef{row, 2});
    }
    store.set(1048575, 2, number_cell(1));
    expected.push_back(CellRef{1048575, 2});
    std::vector<CellRef> got;
    for (auto entry : store.iter_range(RangeRef{{0, 2}, {1048575, 2}})) got.push_back(entry.pos);
    EXPECT_EQ(got, expected);
}

TEST(CellStoreIter, StopsEarly) {
    CellStore store = store_of({{0, 0, 1}, {0, 1, 2}, {500, 0, 3}});
    // For a temporary range, find_if returns a usable iterator only if the range type is borrowed;
    // otherwise it returns std::ranges::dangling, which could not be compared or read below.
    auto it = std::ranges::find_if(store.iter(), [](CellEntry e) { return e.cell.value.as_number() == 2; });
    ASSERT_NE(it, std::default_sentinel);
    EXPECT_EQ((*it).pos, (CellRef{0, 1}));
}

TEST(CellStoreIter, YieldsBlankEntriesLeftByGetMut) {
    CellStore store = store_of({{1, 1, 1}});
    *store.get_mut(1, 1) = Cell{};
    EXPECT_EQ(positions(store), (std::vector<CellRef>{{1, 1}}));
}

#ifndef NDEBUG
TEST(CellStoreIterDeathTest, WritingDuringIterationIsCaught) {
    CellStore store = store_of({{1, 1, 1}, {1, 2, 2}});
    EXPECT_DEATH(
        {
            for (auto entry : store.iter()) store.set(entry.pos.row + 1, 0, number_cell(0));
        },
        "written while being iterated");
    // EXPECT_DEATH runs its statement in a child process, so the store here still holds both cells
    // after the first check.
    EXPECT_DEATH(
        {
            for (auto entry : store.row(1, 0, 5)) store.remove(1, entry.col);
        },
        "written while being iterated");
}
#endif

}  // namespace
