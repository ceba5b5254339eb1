/*
 * Checks where rows and columns start and which line lies at an offset. Two ways are compared: the
 * walk over the line records, through the sheet's own methods and line_at, and LineIndex, built
 * once from the same records. The first tests have their edges worked out by hand;
 * expect_index_agrees then holds the index to the walk over a set of awkward sheets. Lines without
 * a size in their record take the sheet's default.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include <orlith_model/sheet/geometry.h>
#include <orlith_model/sheet/sheet.h>

namespace {

using namespace orlith_model;
using namespace orlith_model::sheet;

using features::LineInfo;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr float INF = std::numeric_limits<float>::infinity();
constexpr double INF_D = std::numeric_limits<double>::infinity();

LineInfo sized(float size, bool is_hidden = false) {
    LineInfo info;
    info.size = size;
    info.hidden = is_hidden;
    return info;
}

LineInfo style_only() {
    LineInfo info;
    info.style = 4;
    return info;
}

Sheet sheet_with_rows(LineMap rows) {
    Sheet s = Sheet::make("S");
    s.rows.make_mut() = std::move(rows);
    return s;
}

std::uint32_t row_at(const Sheet& s, double y) { return line_at(*s.rows, ROW_COUNT, y, s.default_row_height); }

TEST(Geometry, NewSheetUsesTheDefaultSizes) {
    Sheet s = Sheet::make("S");
    EXPECT_EQ(s.row_height(0), 20.0f);
    EXPECT_EQ(s.row_height(1048575), 20.0f);
    EXPECT_EQ(s.col_width(16383), 64.0f);
    EXPECT_EQ(s.row_top(10), 200.0);
    EXPECT_EQ(s.col_left(3), 192.0);
    // Row 1 covers 20 up to but not including 40; an offset on an edge belongs to the line that
    // starts there.
    EXPECT_EQ(row_at(s, 39.9), 1u);
    EXPECT_EQ(row_at(s, 40.0), 2u);
}

TEST(Geometry, OffsetsClampToTheSheet) {
    Sheet s = sheet_with_rows({{3, sized(30)}});
    for (double y : {0.0, -5.0, -INF_D, NaN}) EXPECT_EQ(row_at(s, y), 0u) << y;
    EXPECT_EQ(row_at(s, 1e12), 1048575u);
    EXPECT_EQ(row_at(s, INF_D), 1048575u);
    EXPECT_EQ(line_at(*s.cols, COL_COUNT, 1e12, s.default_col_width), 16383u);
    EXPECT_EQ(row_at(sheet_with_rows({{1048575, sized(1e30f)}}), 1e12), 1048575u);
}

TEST(Geometry, CustomAndHiddenRows) {
    Sheet s = sheet_with_rows({{2, sized(30)}, {5, sized(50, true)}, {7, style_only()}});
    // Rows 0 and 1 end at 40, row 2 at 70, and rows 3 and 4 at 110. Hidden row 5 adds nothing, so
    // row 6 starts at 110 too, and four rows of 20 bring row 10 to 190.
    EXPECT_EQ(s.row_top(2), 40.0);
    EXPECT_EQ(s.row_top(3), 70.0);
    EXPECT_EQ(s.row_height(5), 0.0f);
    EXPECT_EQ(s.row_top(5), 110.0);
    EXPECT_EQ(s.row_top(6), 110.0);
    EXPECT_EQ(s.row_height(7), 20.0f);
    EXPECT_EQ(s.row_top(10), 190.0);
    EXPECT_EQ(row_at(s, 69.9), 2u);
    EXPECT_EQ(row_at(s, 70.0), 3u);
    EXPECT_EQ(row_at(s, 110.0), 6u);  // the hidden row 5 is never the answer
}

TEST(Geometry, RunsWithoutRecordsAreOneStep) {
    Sheet s = sheet_with_rows({{0, style_only()}, {1, style_only()}, {2, style_only()}});
    EXPECT_EQ(row_at(s, 1'000'000.0), 50'000u);
}

TEST(Geometry, ZeroDefaultSizeGivesTheLineAfterTheLastRecord) {
    Sheet s = sheet_with_rows({{4, sized(10)}});
    s.default_row_height = 0;
    EXPECT_EQ(row_at(s, 5.0), 4u);
    // Past row 4 no line has any height, so the answer is the next row, not the sheet's last.
    EXPECT_EQ(row_at(s, 50.0), 5u);
    EXPECT_EQ(LineIndex(*s.rows, ROW_COUNT, 0).line_at(50.0), 5u);
}

// Sizes a hand-edited document may hold: negative ones count as 0, non-finite
// ones as the default, so starts never decrease.
TEST(Geometry, UnusableSizesAreClampedEverywhere) {
    Sheet s = sheet_with_rows({{1, sized(-40)}, {2, sized(NAN)}, {3, sized(INF)}, {4, sized(-INF)}});
    EXPECT_EQ(s.row_height(1), 0.0f);
    EXPECT_EQ(s.row_height(2), 20.0f);
    EXPECT_EQ(s.row_height(3), 20.0f);
    EXPECT_EQ(s.row_height(4), 20.0f);
    EXPECT_EQ(s.row_top(2), 20.0);
    // 20 for row 0, nothing for row 1, and 20 for each of rows 2 to 4.
    EXPECT_EQ(s.row_top(5), 80.0);
    EXPECT_EQ(row_at(s, 20.0), 2u);

    s.default_row_height = NAN;
    EXPECT_EQ(s.row_height(9), 0.0f);
    EXPECT_EQ(s.row_top(9), 0.0);
    // A NaN default counts as 0 and no record here has a usable size above it, so offset 5 lies
    // past the end and gives the row after the last record.
    EXPECT_EQ(row_at(s, 5.0), 5u);
}

// Every row's top edge and the row found at, just before and just past each
// edge, from the walk and from the index alike.
void expect_index_agrees(const Sheet& s) {
    LineIndex index(*s.rows, ROW_COUNT, s.default_row_height);
    // Going three rows past the last record takes in the start of the run that has only default
    // sizes.
    std::uint32_t last = s.rows->empty() ? 0 : s.rows->rbegin()->first;
    double previous = 0;
    for (std::uint32_t row = 0; row <= last + 3; ++row) {
        double top = s.row_top(row);
        ASSERT_EQ(index.start_of(row), top) << row;
        ASSERT_GE(top, previous) << row;
        previous = top;
        for (double y : {top - 0.1, top, top + 0.1}) ASSERT_EQ(index.line_at(y), row_at(s, y)) << row << " at " << y;
        // A line of no height shares its top with the next one, so looking up that edge can't be
        // expected to give it back.
        if (s.row_height(row) > 0 && top > 0) {  // offset 0 is always line 0
            ASSERT_EQ(row_at(s, top), row);
        }
    }
    ASSERT_EQ(index.start_of(ROW_COUNT), s.row_top(ROW_COUNT));
    for (double y : {-1.0, 0.0, 1e7, 1e12, INF_D}) ASSERT_EQ(index.line_at(y), row_at(s, y)) << y;
}

TEST(Geometry, LineIndexAgreesWithTheWalk) {
    // The fractions 0.5 and 12.25 are exact in binary, so sums of these sizes can be compared with
    // plain equality.
    const std::vector<LineMap> fixtures = {
        {},
        {{2, sized(30)}},
        {{0, sized(0)}, {1, sized(50, true)}, {2, sized(50, true)}, {3, sized(5)}},
        {{5, sized(50, true)}, {6, sized(50, true)}, {7, sized(50, true)}, {20, sized(1)}},
        {{0, style_only()}, {1, style_only()}, {40, sized(0.5f)}},
        {{1, sized(-40)}, {2, sized(NAN)}, {3, sized(INF)}, {9, sized(12.25f)}},
    };
    for (std::size_t i = 0; i < fixtures.size(); ++i) {
        SCOPED_TRACE(i);
        Sheet s = sheet_with_rows(fixtures[i]);
        expect_index_agrees(s);
        s.default_row_height = 0;
        expect_index_agrees(s);
    }
}

TEST(Geometry, LineIndexIsASnapshot) {
    Sheet s = sheet_with_rows({{2, sized(30)}});
    LineIndex index(*s.rows, ROW_COUNT, s.default_row_height);
    // The index keeps 20 + 20 + 30 = 70, while the sheet now gives 20 + 20 + 100 = 140. After an
    // edit an index has to be built anew.
    s.rows.make_mut()[2] = sized(100);
    EXPECT_EQ(index.start_of(3), 70.0);
    EXPECT_EQ(s.row_top(3), 140.0);
}

}  // namespace
