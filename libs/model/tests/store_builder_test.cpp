/*
 * Feeds the same entries to CellStore::Builder::append and to CellStore::set, and expects both
 * routes to give the same store. The helpers make entry lists that are ascending, reversed,
 * shuffled or joined, so appends reach rows and bands behind the latest one as well as ahead of
 * it. The main test compares length, positions, cells and used range, then checks that the built
 * rows hold no spare capacity. A second test reuses one builder after finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::store;

using namespace orlith_model::store::testing;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

struct Entry {
    std::uint32_t row;
    std::uint32_t col;
    Cell cell;
};

// A grid of number cells, row-major, each numbered by its position.
std::vector<Entry> grid(std::uint32_t rows, std::uint32_t cols, std::uint32_t first_row = 0) {
    // The number depends on the position alone, as in row 2, column 3 giving 203, so overlapping
    // grids repeat a position with an equal number. Which repeat wins shows in the case that lists
    // differing numbers by hand.
    std::vector<Entry> out;
    for (std::uint32_t r = first_row; r < first_row + rows; ++r)
        for (std::uint32_t c = 0; c < cols; ++c) out.push_back({r, c, number_cell(r * 100.0 + c)});
    return out;
}

std::vector<Entry> reversed(std::vector<Entry> entries) {
    std::reverse(entries.begin(), entries.end());
    return entries;
}

std::vector<Entry> shuffled(std::vector<Entry> entries) {
    // The fixed seed keeps the order the same from run to run, so a failing case can be repeated.
    std::mt19937 rng(11);
    std::shuffle(entries.begin(), entries.end(), rng);
    return entries;
}

std::vector<Entry> concat(std::vector<Entry> a, const std::vector<Entry>& b) {
    // Entries of b come after those of a, which makes them the later writes where both hold a
    // position.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Every row stored exactly sized, every band's row list too.
void expect_exact(const CellStore& store) {
    for (const BandSlot& slot : store.bands()) {
        EXPECT_EQ(slot.band->rows.capacity(), slot.band->rows.size()) << "band " << slot.key;
        for (const Row& row : slot.band->rows) EXPECT_EQ(row.capacity(), row.size()) << "band " << slot.key;
    }
}

TEST(CellStoreBuilder, GivesTheStoreThatSetGivesOneByOne) {
    struct Case {
        const char* name;
        std::vector<Entry> entries;
    };
    // Later entries win: the repeated positions end as 4 at (5,5), 8 at (5,6) and 7 at (9,0), and
    // the blank-cell case leaves just (7,3). Column 65536 + 1 would become column 1 if cut to 16
    // bits, so it must be refused before any narrowing.
    const Case cases[] = {
        {"ascending over bands", grid(150, 4)},
        {"descending", reversed(grid(150, 4))},
        {"shuffled, with repeats", shuffled(concat(grid(200, 5), grid(30, 5, 40)))},
        {"one cell per row", grid(300, 1)},
        {"a band of thousands of cells, shuffled, with repeats", shuffled(concat(grid(64, 40), grid(10, 40, 5)))},
        {"a row listed backwards", reversed(grid(1, 300, 5))},
        {"rows ascending, each row's columns backwards",
         concat(reversed(grid(1, 40, 1)), concat(reversed(grid(1, 40, 2)), reversed(grid(1, 40, 70))))},
        {"repeated positions keep the last",
         {{5, 5, number_cell(1)}, {5, 5, number_cell(2)}, {5, 6, number_cell(3)}, {5, 5, number_cell(4)},
          {9, 0, number_cell(5)}, {5, 6, number_cell(6)}, {9, 0, number_cell(7)}, {5, 6, number_cell(8)}}},
        {"blank cells clear what came before",
         {{2, 2, number_cell(1)}, {2, 2, Cell{}}, {4, 4, Cell{}}, {7, 1, number_cell(2)}, {7, 3, number_cell(3)},
          {90, 0, number_cell(4)}, {7, 1, Cell{}}, {3, 3, Cell{}}, {90, 0, Cell{}}}},
        {"style-only cells are kept", {{1, 1, style_cell(7)}, {1, 2, number_cell(1)}, {0, 1, style_cell(3)}}},
        {"cells behind the stream land in streamed rows and bands",
         concat(grid(10, 3, 60), concat(grid(70, 2), grid(5, 6, 62)))},
        {"positions past the sheet are refused",
         {{3, 1, number_cell(1)}, {MAX_ROW + 1, 0, number_cell(2)}, {3, MAX_COL + 1, number_cell(3)},
          {UINT32_MAX, UINT32_MAX, number_cell(4)}, {MAX_ROW, MAX_COL, number_cell(5)},
          {2, 65536 + 1, number_cell(6)}}},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CellStore expected;
        CellStore::Builder builder;
        for (const Entry& e : c.entries) {
            // The expected store skips positions past the sheet, while the builder must refuse
            // them itself by returning false. A blank cell inside the sheet still counts as
            // accepted.
            const bool inside = e.row <= MAX_ROW && e.col <= MAX_COL;
            if (inside) expected.set(e.row, e.col, e.cell);
            EXPECT_EQ(builder.append(e.row, e.col, e.cell), inside) << e.row << ", " << e.col;
        }
        const CellStore built = builder.finish();
        EXPECT_EQ(built.len(), expected.len());
        EXPECT_EQ(positions(built), positions(expected));
        EXPECT_TRUE(built.diff(expected).empty());
        EXPECT_EQ(built.used_range(), expected.used_range());
        expect_exact(built);
    }
}

TEST(CellStoreBuilder, FinishLeavesTheBuilderEmpty) {
    CellStore::Builder builder;
    // Row 70 before row 3 makes the builder go back to an earlier band.
    builder.append(70, 1, number_cell(1));
    builder.append(3, 1, number_cell(2));
    EXPECT_EQ(builder.finish().len(), 2u);
    builder.append(5, 5, number_cell(3));
    EXPECT_EQ(positions(builder.finish()), (std::vector<CellRef>{{5, 5}}));
    // With nothing appended since the last finish, the result is an empty store, not the previous
    // one again.
    EXPECT_TRUE(builder.finish().empty());
}

}  // namespace
