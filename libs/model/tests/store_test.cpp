/*
 * Checks the basic reads and writes of CellStore: set, get, has, remove, get_mut and row. Rows are
 * grouped in bands of 64, and a copied store shares its bands with the original until one of them
 * is written. Many tests therefore compare band pointers, to show that a write unshares just its
 * own band and that an access which changes nothing unshares none. Others fix what a blank or
 * style-only cell does to the stored entries and their count.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::store;

using namespace orlith_model::store::testing;

TEST(CellStore, BlankCellAtEmptyPositionChangesNothing) {
    CellStore store = store_of({{3, 3, 1}});
    CellStore copy = store;
    // Row 5 falls in the existing band 0 and row 200 in band 3, which does not exist. Neither call
    // may add a band or copy the shared one.
    copy.set(5, 5, Cell{});
    copy.set(200, 0, Cell{});
    EXPECT_EQ(copy.len(), 1u);
    ASSERT_EQ(copy.bands().size(), 1u);
    EXPECT_TRUE(copy.bands()[0].band.ptr_eq(store.bands()[0].band));
}

TEST(CellStore, BlankCellRemovesAndDropsEmptyRowAndBand) {
    CellStore store = store_of({{3, 3, 1}, {3, 4, 2}, {70, 0, 3}});
    // This was the only cell of band 1, so the band itself goes and one is left.
    store.set(70, 0, Cell{});
    EXPECT_EQ(store.len(), 2u);
    EXPECT_EQ(store.bands().size(), 1u);
    store.set(3, 3, Cell{});
    store.set(3, 4, Cell{});
    EXPECT_EQ(store.len(), 0u);
    EXPECT_TRUE(store.empty());
}

TEST(CellStore, ColumnPastTheSheetIsDroppedNotWrapped) {
    CellStore store = store_of({{3, 5, 1}});
    // 65541 cut to 16 bits is 5, which would overwrite the cell at (3,5). The next call tries
    // 16384, the first column past the sheet.
    store.set(3, 65536 + 5, number_cell(2));
    store.set(3, 16384, number_cell(3));
    EXPECT_EQ(store.len(), 1u);
    EXPECT_EQ(store.get(3, 5)->value, Value::number(1));
}

TEST(CellStore, StyleOnlyCellIsStoredButHasNoContent) {
    CellStore store;
    store.set(2, 2, style_cell(7));
    ASSERT_NE(store.get(2, 2), nullptr);
    EXPECT_EQ(store.get(2, 2)->style, 7u);
    // has() asks for content and get() for an entry, so a cell with only a style is found by one
    // and not by the other, yet counts in len().
    EXPECT_FALSE(store.has(2, 2));
    EXPECT_EQ(store.len(), 1u);
}

TEST(CellStore, ReplacingKeepsLen) {
    CellStore store = store_of({{1, 1, 1}});
    store.set(1, 1, number_cell(2));
    EXPECT_EQ(store.len(), 1u);
    EXPECT_EQ(store.get(1, 1)->value.as_number(), 2);
    EXPECT_TRUE(store.has(1, 1));
    EXPECT_EQ(store.get(1, 2), nullptr);
    EXPECT_EQ(store.get(2, 1), nullptr);
}

TEST(CellStore, RowsGoToBandsOf64) {
    CellStore store = store_of({{63, 0, 1}, {64, 0, 2}, {1048575, 0, 3}});
    std::vector<std::uint32_t> keys;
    for (const BandSlot& slot : store.bands()) keys.push_back(slot.key);
    // A key is the row divided by 64, rounded down: 63 gives 0, 64 gives 1 and 1048575 gives
    // 16383.
    EXPECT_EQ(keys, (std::vector<std::uint32_t>{0, 1, 16383}));
}

TEST(CellStore, WritingACopyUnsharesOnlyTheWrittenBand) {
    CellStore original = store_of({{0, 0, 1}, {100, 0, 2}, {200, 0, 3}});
    CellStore copy = original;
    copy.set(100, 0, number_cell(9));
    EXPECT_EQ(original.get(100, 0)->value.as_number(), 2);
    EXPECT_EQ(copy.get(100, 0)->value.as_number(), 9);
    // bands() is indexed by position in the list, not by key: index 2 is the band of row 200,
    // whose key is 3.
    ASSERT_EQ(copy.bands().size(), 3u);
    EXPECT_TRUE(copy.bands()[0].band.ptr_eq(original.bands()[0].band));
    EXPECT_FALSE(copy.bands()[1].band.ptr_eq(original.bands()[1].band));
    EXPECT_TRUE(copy.bands()[2].band.ptr_eq(original.bands()[2].band));
}

TEST(CellStore, RemoveFromACopyLeavesTheOriginal) {
    CellStore original = store_of({{5, 5, 1}, {5, 6, 2}});
    CellStore copy = original;
    EXPECT_EQ(copy.remove(5, 5)->value.as_number(), 1);
    // A second removal finds nothing and returns an empty optional, leaving the count as it was.
    EXPECT_FALSE(copy.remove(5, 5).has_value());
    EXPECT_EQ(copy.len(), 1u);
    EXPECT_EQ(original.len(), 2u);
    EXPECT_NE(original.get(5, 5), nullptr);
}

TEST(CellStore, GetMutAtEmptyPositionKeepsSharing) {
    CellStore original = store_of({{5, 5, 1}});
    CellStore copy = original;
    // The row exists but the column does not; the next line tries a missing row. The lookup has to
    // fail before the band is unshared, or the pointer check at the end would break.
    EXPECT_EQ(copy.get_mut(5, 6), nullptr);
    EXPECT_EQ(copy.get_mut(6, 5), nullptr);
    EXPECT_FALSE(copy.remove(6, 6).has_value());
    EXPECT_TRUE(copy.bands()[0].band.ptr_eq(original.bands()[0].band));
}

TEST(CellStore, GetMutWritesTheCopyOnlyAndMayLeaveABlankEntry) {
    CellStore original = store_of({{5, 5, 1}});
    CellStore copy = original;
    Cell* cell = copy.get_mut(5, 5);
    ASSERT_NE(cell, nullptr);
    *cell = Cell{};
    EXPECT_EQ(original.get(5, 5)->value.as_number(), 1);
    // The store does not see a write made through the pointer, so the blanked entry stays and is
    // counted, unlike a blank passed to set().
    EXPECT_NE(copy.get(5, 5), nullptr);
    EXPECT_FALSE(copy.has(5, 5));
    EXPECT_EQ(copy.len(), 1u);
}

TEST(CellStore, RowYieldsItsSpanInColumnOrder) {
    CellStore store = store_of({{4, 7, 7}, {4, 2, 2}, {4, 1, 1}, {4, 5, 5}, {5, 3, 0}});
    std::vector<std::uint32_t> cols;
    // Both column bounds are inclusive: 2 and 5 are yielded, 1 and 7 are not.
    for (auto [col, cell] : store.row(4, 2, 5)) {
        cols.push_back(col);
        EXPECT_EQ(cell.value.as_number(), col);
    }
    EXPECT_EQ(cols, (std::vector<std::uint32_t>{2, 5}));
    EXPECT_TRUE(store.row(6, 0, 100).empty());
    // Row 700 belongs to a band that does not exist, whereas row 6 above is only missing from an
    // existing one.
    EXPECT_TRUE(store.row(700, 0, 100).empty());
    EXPECT_TRUE(store.row(4, 8, 100).empty());
}

TEST(CellStore, FirstWriteCopiesBandWithExactCapacity) {
    CellStore original;
    for (std::uint32_t c = 0; c < 5; ++c) original.set(0, c, number_cell(c));
    CellStore copy = original;
    // The write goes to row 1 of the same band, so row 0 is merely copied along and must come out
    // without the spare room that growing may have left in the original.
    copy.set(1, 0, number_cell(1));
    const Row& row = copy.bands()[0].band->rows[0];
    EXPECT_EQ(row.capacity(), row.size());
}

}  // namespace
