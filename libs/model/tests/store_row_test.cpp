/*
 * Exercises Row directly, without a store around it: inserting, appending, taking a span out,
 * erasing, copying and moving. After the steps the helpers read a row back as column and content
 * pairs, which are compared with the expected list. Capacity is checked too, because copies and
 * taken pieces must be exactly sized while erasing keeps the room.
 */
#include <gtest/gtest.h>

#include <vector>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::store;

using namespace orlith_model::store::testing;

// Columns and the numbers of their cells, in row order.
std::vector<std::pair<std::uint32_t, double>> entries(const Row& row) {
    std::vector<std::pair<std::uint32_t, double>> out;
    // cols() and cells() run in parallel: index i gives the column and the cell of one entry.
    for (std::size_t i = 0; i < row.size(); ++i) out.emplace_back(row.cols()[i], row.cells()[i].value.as_number());
    return out;
}

std::vector<std::pair<std::uint32_t, double>> numbered(std::initializer_list<std::uint32_t> cols) {
    std::vector<std::pair<std::uint32_t, double>> out;
    for (std::uint32_t col : cols) out.emplace_back(col, col);
    return out;
}

TEST(Row, FrontInsertsShiftEntriesAndGrowByAnEighth) {
    Row row(3);
    // The columns come in falling order, 16 down to 0, so inserting at index 0 keeps the row
    // sorted and moves the entries already there each time.
    for (std::uint32_t c = 17; c-- > 0;) row.insert(0, c, number_cell(c));
    EXPECT_EQ(entries(row), numbered({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(row.capacity(), 18u);  // 16 full cells grew by two, not to 32
}

TEST(Row, TakeMovesASpanOutExactlySized) {
    Row row(5);
    for (std::uint32_t c = 0; c < 6; ++c) row.push_back(c * 10, number_cell(c * 10));
    // The arguments are indexes, not columns, and the end is excluded: 2 to 4 takes columns 20 and
    // 30. The piece keeps the row's place, 5.
    Row piece = row.take(2, 4);
    EXPECT_EQ(piece.place(), 5u);
    EXPECT_EQ(entries(piece), numbered({20, 30}));
    EXPECT_EQ(piece.capacity(), 2u);
    EXPECT_EQ(entries(row), numbered({0, 10, 40, 50}));
    row.erase(0, 1);
    EXPECT_EQ(entries(row), numbered({10, 40, 50}));
}

TEST(Row, CopyIsExactAndMoveLeavesAnEmptyRow) {
    Row row(7);
    for (std::uint32_t c = 0; c < 9; ++c) row.push_back(c, number_cell(c));
    Row copy = row;
    EXPECT_EQ(copy.capacity(), 9u);
    EXPECT_EQ(entries(copy), entries(row));
    Row moved = std::move(row);
    EXPECT_TRUE(row.empty());  // the shifts reuse rows they moved out
    EXPECT_EQ(entries(moved), entries(copy));
}

// Columns and texts of a row of text cells.
std::vector<std::pair<std::uint32_t, std::string>> texts(const Row& row) {
    std::vector<std::pair<std::uint32_t, std::string>> out;
    for (std::size_t i = 0; i < row.size(); ++i) out.emplace_back(row.cols()[i], row.cells()[i].input_text());
    return out;
}

Cell text_cell(const char* text) { return Cell{Value::from(text), {}, 0}; }

// Texts own heap blocks, so a cell lost or freed twice on the way between the
// entry and a block shows under the sanitizers.
TEST(Row, OneCellStaysInTheEntryUntilTheRowGrows) {
    using Texts = std::vector<std::pair<std::uint32_t, std::string>>;
    Row row(70);
    // The place is the row's position within its 64-row band: 70 - 64 = 6.
    EXPECT_EQ(row.place(), 6u);
    // Room for one cell exists before anything is added, so the first push_back leaves the
    // capacity at 1.
    EXPECT_EQ(row.capacity(), 1u);
    row.push_back(9, text_cell("nine"));
    EXPECT_EQ(row.capacity(), 1u);
    row.insert(0, 2, text_cell("two"));
    EXPECT_EQ(texts(row), (Texts{{2, "two"}, {9, "nine"}}));
    EXPECT_EQ(row.capacity(), 2u);
    row.erase(0, 1);
    EXPECT_EQ(texts(row), (Texts{{9, "nine"}}));
    EXPECT_EQ(row.capacity(), 2u);  // erasing keeps the room

    Row copy = row;
    // The source has room for two but holds one cell, so the exact copy goes back to a capacity of
    // 1.
    EXPECT_EQ(copy.capacity(), 1u);
    EXPECT_EQ(copy.place(), 6u);
    copy.set_col(0, 11);
    copy.set_place(3);
    Row piece = copy.take(0, 1);
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(texts(piece), (Texts{{11, "nine"}}));
    EXPECT_EQ(piece.place(), 3u);

    Row moved = std::move(piece);
    EXPECT_TRUE(piece.empty());
    EXPECT_EQ(texts(moved), (Texts{{11, "nine"}}));
    // Assignment replaces a row that already holds a text and takes over the place, 3, along with
    // the cells. Truncating the source afterwards shows that the two rows do not share a text.
    row = moved;
    moved.truncate(0);
    EXPECT_TRUE(moved.empty());
    EXPECT_EQ(texts(row), (Texts{{11, "nine"}}));
    EXPECT_EQ(row.place(), 3u);
}

}  // namespace
