/*
 * Checks that a CellCursor gives the same cell pointers as CellStore::get while the rows jump
 * between bands, and null where nothing is stored.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include <orlith_model/store/cursor.h>

#include "store_fixture.h"

namespace {

using namespace orlith_model::store;
using namespace orlith_model::store::testing;

// The cursor must answer as get() does, whichever band it held before.
TEST(CellCursor, ReadsWhatGetReadsInAnyOrderOfPositions) {
    const CellStore store = store_of({{0, 0, 1}, {1, 0, 2}, {1, 5, 3}, {63, 2, 4}, {64, 2, 5}, {200, 16383, 6},
                                      {1048575, 0, 7}});
    // The order stays in band 0, crosses from 63 to 64, and later returns to bands 0, 1 and 3
    // after leaving them.
    const std::uint32_t rows[] = {0, 1, 2, 63, 64, 65, 200, 1, 1048575, 127, 0, 64, 200};
    const std::uint32_t cols[] = {0, 2, 5, 16383};
    CellCursor cursor(store);
    for (const std::uint32_t row : rows)
        for (const std::uint32_t col : cols) EXPECT_EQ(cursor.get(row, col), store.get(row, col)) << row << ", " << col;
    EXPECT_EQ(CellCursor(CellStore{}).get(0, 0), nullptr);
}

}  // namespace
