/*
 * Checks the bulk shifts and take_range of CellStore. Small stores with hand-traced results come
 * first: cells that move, fall off the sheet, land on others or stay put, and bands that must
 * remain shared with a copy. The random test then runs each bulk shift beside shift_one_by_one, a
 * plain model built on remove and set, and compares the two stores. It also checks the band and
 * row structure, which a list of positions would not reveal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <vector>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::store;

using namespace orlith_model::store::testing;

// Both are the last valid indexes, not counts, so a target equal to one of them is still on the
// sheet.
constexpr std::uint32_t LAST_ROW = 1048575;
constexpr std::uint32_t LAST_COL = 16383;

TEST(CellStoreShift, RowsMoveDropOffSheetAndKeepCellsAbove) {
    CellStore store = store_of({{4, 0, 4}, {5, 0, 5}, {1048574, 0, 6}});
    // Rows from 5 on move: 5 becomes 8, while 1048574 would become 1048577 and is dropped. Row 4
    // is above the start and stays.
    store.shift_rows(5, 3);
    EXPECT_EQ(contents(store), (std::vector<std::pair<CellRef, double>>{{{4, 0}, 4}, {{8, 0}, 5}}));
    EXPECT_EQ(store.len(), 2u);
}

TEST(CellStoreShift, NegativeRowOffsetDropsCellsAboveTheSheet) {
    CellStore store = store_of({{3, 0, 3}, {9, 0, 9}, {1, 0, 1}});
    // Row 3 would become -2 and is dropped, row 9 becomes 4, and row 1 lies before the start and
    // stays.
    store.shift_rows(2, -5);
    EXPECT_EQ(contents(store), (std::vector<std::pair<CellRef, double>>{{{1, 0}, 1}, {{4, 0}, 9}}));
    EXPECT_EQ(store.len(), 2u);
}

TEST(CellStoreShift, LastColumnFallsOffTheSheet) {
    CellStore store = store_of({{0, LAST_COL, 1}, {7, LAST_COL, 2}, {7, 3, 3}});
    store.shift_cols(LAST_COL, 1);
    EXPECT_EQ(contents(store), (std::vector<std::pair<CellRef, double>>{{{7, 3}, 3}}));
    EXPECT_EQ(store.len(), 1u);
}

TEST(CellStoreShift, InSpanShiftsMoveOnlyTheBlock) {
    CellStore rows = store_of({{10, 2, 1}, {10, 4, 2}, {10, 5, 3}, {9, 3, 4}});
    // The column bounds may be given in either order, so 4 and 2 mean columns 2 to 4. The cell in
    // column 5 and the one in row 9 lie outside the block and stay.
    rows.shift_rows_in_cols(4, 2, 10, 1);
    EXPECT_EQ(positions(rows), (std::vector<CellRef>{{9, 3}, {10, 5}, {11, 2}, {11, 4}}));

    CellStore cols = store_of({{2, 2, 1}, {3, 2, 2}, {5, 3, 3}, {6, 2, 4}, {4, 1, 5}});
    // Rows 3 to 5 move from column 2 on. (4,1) is in the row span but left of the start, so it
    // stays.
    cols.shift_cols_in_rows(5, 3, 2, 1);
    EXPECT_EQ(positions(cols), (std::vector<CellRef>{{2, 2}, {3, 3}, {4, 1}, {5, 4}, {6, 2}}));
}

TEST(CellStoreShift, MovedCellsReplaceWhatIsWhereTheyLand) {
    CellStore store = store_of({{0, 0, 1}, {0, 3, 2}, {0, 4, 3}});
    store.shift_cols_in_rows(0, 0, 3, -3);  // (0,3) lands on (0,0)
    // The old number 1 at (0,0) is gone and (0,4) has moved to (0,1), so three cells become two.
    EXPECT_EQ(contents(store), (std::vector<std::pair<CellRef, double>>{{{0, 0}, 2}, {{0, 1}, 3}}));
    EXPECT_EQ(store.len(), 2u);
}

TEST(CellStoreShift, ShiftWithNothingToMoveKeepsSharing) {
    CellStore original = store_of({{0, 0, 1}, {100, 5, 2}});
    CellStore copy = original;
    // Each call starts past the stored cells or covers columns that hold none: the last used row
    // is 100 and the last used column is 5. Unsharing a band before finding this out would fail
    // the pointer checks below.
    copy.shift_rows(200, 4);
    copy.shift_cols(6, -1);
    copy.shift_rows_in_cols(6, 9, 0, 1);
    ASSERT_EQ(copy.bands().size(), 2u);
    EXPECT_TRUE(copy.bands()[0].band.ptr_eq(original.bands()[0].band));
    EXPECT_TRUE(copy.bands()[1].band.ptr_eq(original.bands()[1].band));
}

TEST(CellStoreShift, BandsWithoutMovedCellsStayShared) {
    CellStore original = store_of({{0, 0, 1}, {100, 0, 2}, {300, 0, 3}});
    CellStore copy = original;
    copy.shift_rows(100, 1);
    // Band 0 ends at row 63, above the first moved row, so the copy must go on sharing it.
    EXPECT_TRUE(copy.bands()[0].band.ptr_eq(original.bands()[0].band));
    EXPECT_EQ(positions(copy), (std::vector<CellRef>{{0, 0}, {101, 0}, {301, 0}}));
    EXPECT_EQ(positions(original), (std::vector<CellRef>{{0, 0}, {100, 0}, {300, 0}}));
}

TEST(CellStoreShift, FullRowShiftsRight) {
    CellStore store;
    for (std::uint32_t c = 0; c <= LAST_COL; ++c) store.set(9, c, number_cell(c));
    store.shift_cols(0, 1);
    // The row starts with LAST_COL + 1 cells and loses the one in the last column. Each other
    // number lands one column to the right, so column 1 holds 0.
    EXPECT_EQ(store.len(), LAST_COL);
    EXPECT_EQ(store.get(9, 0), nullptr);
    EXPECT_EQ(store.get(9, 1)->value.as_number(), 0);
    EXPECT_EQ(store.get(9, LAST_COL)->value.as_number(), LAST_COL - 1);
}

TEST(CellStoreTakeRange, TakesRowMajorAndLeavesTheRest) {
    CellStore store = store_of({{3, 1, 1}, {2, 0, 2}, {3, 0, 3}, {2, 2, 4}, {1, 0, 5}});
    // (2,2) is in a taken row but right of the range, so it must survive when its neighbour (2,0)
    // is moved out.
    auto taken = store.take_range(RangeRef{{2, 0}, {3, 1}});
    std::vector<CellRef> got;
    for (const auto& [pos, cell] : taken) got.push_back(pos);
    EXPECT_EQ(got, (std::vector<CellRef>{{2, 0}, {3, 0}, {3, 1}}));
    EXPECT_EQ(taken[0].second.value.as_number(), 2);
    EXPECT_EQ(positions(store), (std::vector<CellRef>{{1, 0}, {2, 2}}));
    EXPECT_EQ(store.len(), 2u);
}

TEST(CellStoreTakeRange, EmptyRangeKeepsSharing) {
    CellStore original = store_of({{2, 2, 1}});
    CellStore copy = original;
    EXPECT_TRUE(copy.take_range(RangeRef{{0, 0}, {1, 5}}).empty());
    // Here row 2 is in the range but its cell in column 2 is not, so finding a matching row is no
    // reason to unshare the band.
    EXPECT_TRUE(copy.take_range(RangeRef{{2, 3}, {9, 5}}).empty());
    EXPECT_TRUE(copy.bands()[0].band.ptr_eq(original.bands()[0].band));
}

// The shifts as a plain sequence of removals and insertions, one cell at a time.
void shift_one_by_one(CellStore& store, const RangeRef& block, bool along_rows, std::int64_t offset) {
    std::vector<std::pair<CellRef, Cell>> moved;
    std::vector<CellRef> listed;
    // Positions are listed first because the store must not be written while it is being iterated.
    for (auto entry : store.iter_range(block)) listed.push_back(entry.pos);
    // The whole block is taken out before anything is put back. With an offset of 1, writing
    // column 3 to column 4 at once would overwrite a cell that has yet to move.
    for (CellRef pos : listed) moved.emplace_back(pos, *store.remove(pos.row, pos.col));
    for (auto& [pos, cell] : moved) {
        // The offset is 64-bit and signed, so the sum can go below zero instead of wrapping
        // around.
        std::int64_t to = (along_rows ? pos.row : pos.col) + offset;
        if (to < 0 || to > (along_rows ? LAST_ROW : LAST_COL)) continue;
        CellRef target = pos;
        (along_rows ? target.row : target.col) = static_cast<std::uint32_t>(to);
        // A blank entry left by get_mut clears its target when set, so the bulk shifts must also
        // let a moved blank erase what it lands on.
        store.set(target.row, target.col, std::move(cell));
    }
}

TEST(CellStoreShift, AgreesWithOneByOneMovesOnRandomStores) {
    std::mt19937 rng(7);
    // Both bounds are inclusive, so pick(0, 1) is an even choice between two values.
    auto pick = [&](std::uint32_t lo, std::uint32_t hi) { return std::uniform_int_distribution<std::uint32_t>(lo, hi)(rng); };
    for (int round = 0; round < 300; ++round) {
        CellStore store;
        // Cells near both sheet edges, some style-only, some blank entries left by get_mut.
        for (int i = 0; i < 60; ++i) {
            std::uint32_t row = pick(0, 1) ? pick(0, 200) : pick(LAST_ROW - 100, LAST_ROW);
            std::uint32_t col = pick(0, 1) ? pick(0, 12) : pick(LAST_COL - 8, LAST_COL);
            store.set(row, col, pick(0, 5) == 0 ? style_cell(3) : number_cell(i));
        }
        for (int i = 0; i < 5; ++i) {
            // The list is never empty here: the loop above stores only styled or numbered cells,
            // and get_mut keeps the entries it blanks.
            auto all = positions(store);
            CellRef pos = all[pick(0, static_cast<std::uint32_t>(all.size() - 1))];
            *store.get_mut(pos.row, pos.col) = Cell{};
        }
        bool along_rows = pick(0, 1);
        bool in_span = pick(0, 1);
        // The start lies within 120 rows or 10 columns of either sheet edge, near the cells placed
        // above, so both positive and negative offsets can push cells off.
        std::uint32_t at = along_rows ? pick(0, 1) * (LAST_ROW - 120) + pick(0, 120) : pick(0, 1) * (LAST_COL - 10) + pick(0, 10);
        // The draw of 0 to 160 becomes -80 to 80, and zero is included.
        std::int64_t offset = static_cast<std::int64_t>(pick(0, 160)) - 80;
        std::uint32_t lo = pick(0, along_rows ? 14 : 210), hi = pick(0, along_rows ? 14 : 210);
        RangeRef block;
        CellStore actual = store;
        if (along_rows) {
            // The model needs ordered corners, while the bulk call gets lo and hi as drawn and so
            // is also tried with reversed bounds.
            block = in_span ? RangeRef{{at, std::min(lo, hi)}, {LAST_ROW, std::max(lo, hi)}}
                            : RangeRef{{at, 0}, {UINT32_MAX, UINT32_MAX}};
            in_span ? actual.shift_rows_in_cols(lo, hi, at, offset) : actual.shift_rows(at, offset);
        } else {
            block = in_span ? RangeRef{{std::min(lo, hi), at}, {std::max(lo, hi), LAST_COL}}
                            : RangeRef{{0, at}, {UINT32_MAX, UINT32_MAX}};
            in_span ? actual.shift_cols_in_rows(lo, hi, at, offset) : actual.shift_cols(at, offset);
        }
        CellStore expected = store;
        shift_one_by_one(expected, block, along_rows, offset);
        ASSERT_EQ(actual.len(), expected.len()) << "round " << round;
        ASSERT_TRUE(actual.diff(expected).empty()) << "round " << round;
        ASSERT_EQ(positions(actual), positions(expected)) << "round " << round;
        // Both stores are checked against their own positions, because two ranges kept wrongly in
        // the same way would still equal each other.
        ASSERT_EQ(actual.used_range(), used_range_of(positions(actual))) << "round " << round;
        ASSERT_EQ(expected.used_range(), used_range_of(positions(expected))) << "round " << round;
        for (const BandSlot& slot : actual.bands()) {
            // Positions list cells only, so a band or row left behind without any would go
            // unnoticed in the comparisons above.
            ASSERT_FALSE(slot.band->rows.empty());
            const auto& rows = slot.band->rows;
            ASSERT_TRUE(std::all_of(rows.begin(), rows.end(), [](const Row& row) { return !row.empty(); }));
            ASSERT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                                       [](const Row& a, const Row& b) { return a.place() <= b.place(); }));
        }
    }
}

}  // namespace
