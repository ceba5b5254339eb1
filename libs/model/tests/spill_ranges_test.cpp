/*
 * Checks the table of spill ranges: which ranges it accepts, which spill covers a position, and
 * which element that position shows. Accepted ranges never overlap, and the lookups count on that,
 * so the tests cover refusals as well as erasing and laying again. A randomized test compares
 * lookups with a plain scan of every range. The last one counts references to show that editing a
 * sheet under a snapshot leaves the spilled data uncopied.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include <orlith_model/sheet/spill_ranges.h>
#include <orlith_model/sheet/workbook.h>

#include "store_fixture.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::sheet;

using orlith_core::Shared;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }
CellRef at(std::string_view a1) { return *CellRef::parse(a1); }

// A rows x cols array of the numbers 0, 1, 2, ... row by row.
Shared<Array> numbers(std::size_t rows, std::size_t cols) {
    std::vector<Value> data;
    data.reserve(rows * cols);
    // Element i is the number i, so in a one-column array the value equals its row offset from the
    // anchor.
    for (std::size_t i = 0; i < rows * cols; ++i) data.push_back(Value::number(static_cast<double>(i)));
    return Shared<Array>(Array{rows, cols, std::move(data)});
}

// A spill may replace the one at its own anchor, whatever its size, but may not touch another.
// B2:C4 is the range in the way; A1:B2 already fails by sharing B2. The bounds are inclusive:
// three rows from MAX_ROW - 2 end exactly on MAX_ROW. With the largest row count, adding the
// anchor's row would wrap, so the bounds check must not rely on that sum.
TEST(SpillRanges, SetRefusesEmptyArraysRangesOffTheSheetAndOverlaps) {
    SpillRanges fixture;
    ASSERT_TRUE(fixture.set(at("B2"), numbers(3, 2)));  // B2:C4
    struct Case {
        const char* name;
        CellRef anchor;
        std::size_t rows, cols;
        bool accepted;
    } cases[] = {
        {"beside it", at("D2"), 3, 1, true},
        {"its own anchor, larger", at("B2"), 5, 5, true},
        {"its own anchor, smaller", at("B2"), 1, 2, true},
        {"meets its corner", at("A1"), 2, 2, false},
        {"anchor inside it", at("C4"), 1, 3, false},
        {"over it", at("A1"), 9, 9, false},
        {"no rows", at("H1"), 0, 3, false},
        {"no columns", at("H1"), 3, 0, false},
        {"down to the last row", CellRef{MAX_ROW - 2, 0}, 3, 1, true},
        {"a row past the last", CellRef{MAX_ROW - 2, 0}, 4, 1, false},
        {"out to the last column", CellRef{0, MAX_COL - 1}, 1, 2, true},
        {"a column past the last", CellRef{0, MAX_COL - 1}, 1, 3, false},
        {"an anchor past the sheet", CellRef{MAX_ROW + 1, 0}, 1, 2, false},
        {"rows beyond any count", at("H1"), std::numeric_limits<std::size_t>::max(), 1, false},
    };
    for (const Case& c : cases) {
        // Each case starts from its own copy, because an accepted spill would be in the way of
        // later cases.
        SpillRanges spills = fixture;
        // The array's data may be short or absent: only its shape is laid out.
        Shared<Array> values(Array{c.rows, c.cols, {}});
        EXPECT_EQ(spills.set(c.anchor, values), c.accepted) << c.name;
        if (c.accepted) {
            ASSERT_NE(spills.find(c.anchor), nullptr) << c.name;
            EXPECT_EQ(spills.find(c.anchor)->range.end, (CellRef{static_cast<std::uint32_t>(c.anchor.row + c.rows - 1),
                                                                 static_cast<std::uint32_t>(c.anchor.col + c.cols - 1)}))
                << c.name;
        } else {
            // A refused set must leave the table as it was, the earlier spill included.
            EXPECT_EQ(spills.size(), 1u) << c.name;
            EXPECT_EQ(spills.find(at("B2"))->range, range("B2:C4")) << c.name;
        }
    }
}

// An element's index is its row offset times the column count plus its column offset: C2 is 1, B3
// is 2, and C3 is 3, one past the three elements. Null means nothing is spilled there, while a
// covered position without an element gives an Empty value.
TEST(SpillRanges, ValueAtGivesElementsAndEmptyPastTheDataButNothingAtTheAnchor) {
    SpillRanges spills;
    ASSERT_TRUE(spills.set(at("B2"), Shared<Array>(Array{2, 2, {Value::number(1), Value::from("x"), Value::boolean(true)}})));
    EXPECT_EQ(spills.value_at(1, 1), nullptr);  // the anchor shows its cell's own value
    EXPECT_EQ(*spills.value_at(1, 2), Value::from("x"));
    EXPECT_EQ(*spills.value_at(2, 1), Value::boolean(true));
    ASSERT_NE(spills.value_at(2, 2), nullptr);  // covered though the array stops short
    EXPECT_TRUE(spills.value_at(2, 2)->is_empty());
    EXPECT_EQ(spills.value_at(1, 3), nullptr);
    // covering() does include the anchor, unlike value_at().
    EXPECT_EQ(spills.covering(1, 1), spills.find(at("B2")));
}

TEST(SpillRanges, EraseGivesTheRangeAndFreesIt) {
    SpillRanges spills;
    ASSERT_TRUE(spills.set(at("B2"), numbers(3, 2)));
    ASSERT_TRUE(spills.set(at("B6"), numbers(1, 1)));
    EXPECT_EQ(spills.erase(at("B2")), range("B2:C4"));
    EXPECT_EQ(spills.erase(at("B2")), std::nullopt);
    // C3 showed an element before; after the erase the position is free again.
    EXPECT_EQ(spills.value_at(2, 2), nullptr);
    // A1:D4 takes in all of B2:C4 but stops short of B6, so it fits only if the erase freed every
    // position.
    EXPECT_TRUE(spills.set(at("A1"), numbers(4, 4)));  // where B2:C4 was
    spills.clear();
    EXPECT_TRUE(spills.empty());
    EXPECT_EQ(spills.covering(0, 0), nullptr);
}

bool meet(const RangeRef& a, const RangeRef& b) {
    // Both ends are inclusive, so ranges that share a single row and column meet. Each range must
    // have its start at or before its end.
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col && b.start.col <= a.end.col;
}

// The range holding the position, found by looking at every range.
std::optional<RangeRef> scan(const std::vector<RangeRef>& ranges, std::uint32_t row, std::uint32_t col) {
    // A position is tested as a one-cell range. The first hit is enough, since the caller has
    // checked that no two ranges meet.
    for (const RangeRef& r : ranges)
        if (meet(r, RangeRef{{row, col}, {row, col}})) return r;
    return std::nullopt;
}

// Spills of many heights at many rows, so that lookups cross every level in use,
// checked position by position against a scan, before and after erasing some.
TEST(SpillRanges, CoveringAgreesWithAScanOfEverySpill) {
    // The third band straddles row 2^19, from 524188 to 524387, and the last ends on the sheet's
    // last row.
    const std::uint32_t bands[] = {0, 1000, (1u << 19) - 100, MAX_ROW - 199};
    const std::size_t heights[] = {1, 1, 2, 3, 5, 17, 64, 200};
    // The fixed seed gives the same spills on each run, so a failure can be repeated.
    std::mt19937 random(19);
    SpillRanges spills;
    std::size_t placed = 0;
    for (int attempt = 0; attempt < 500; ++attempt) {
        const std::uint32_t band = bands[random() % 4];
        const CellRef anchor{band + static_cast<std::uint32_t>(random() % 200), static_cast<std::uint32_t>(random() % 40)};
        const std::size_t rows = heights[random() % 8], cols = 1 + random() % 6;
        // Spills that would run off the sheet are skipped, so a refusal by set() below can only
        // mean an overlap.
        if (anchor.row + rows - 1 > MAX_ROW) continue;
        if (spills.set(anchor, numbers(rows, cols))) ++placed;
    }
    // Guards against a check that passes because hardly any spill was laid.
    ASSERT_GT(placed, 150u);

    auto check_every_position = [&] {
        // The ranges are read anew on each call, so the second check sees the table after the
        // erasures.
        std::vector<RangeRef> ranges;
        for (const auto& [anchor, covered] : spills) ranges.push_back(covered);
        for (std::size_t i = 0; i < ranges.size(); ++i)
            for (std::size_t j = i + 1; j < ranges.size(); ++j)
                ASSERT_FALSE(meet(ranges[i], ranges[j])) << ranges[i].a1() << " meets " << ranges[j].a1();
        // Anchors lie in columns 0 to 39 and spills are up to 6 wide, so column 44 is the last one
        // reachable and 45 must come out uncovered.
        for (std::uint32_t band : bands)
            for (std::uint32_t row = band; row < band + 200; ++row)
                for (std::uint32_t col = 0; col < 46; ++col) {
                    const Spill* found = spills.covering(row, col);
                    ASSERT_EQ(found ? std::optional(found->range) : std::nullopt, scan(ranges, row, col))
                        << CellRef{row, col}.a1();
                }
    };
    check_every_position();

    // The anchors are copied first because erasing during a walk over the table could invalidate
    // the iterator.
    std::vector<CellRef> anchors;
    for (const auto& entry : spills) anchors.push_back(entry.first);
    for (std::size_t i = 0; i < anchors.size(); i += 3) ASSERT_TRUE(spills.erase(anchors[i]));
    check_every_position();
}

// An undo snapshot shares a sheet with a 1,000,000-cell spill; an edit elsewhere
// and the re-laid small spill that follows it copy the spill table, not the data.
TEST(SpillRanges, AnEditUnderASnapshotCopiesNoSpilledData) {
    workbook::Workbook book = workbook::Workbook::make();
    const Shared<Array> big = numbers(1'000'000, 1);
    ASSERT_TRUE(book.sheet_mut(0)->spill_ranges.make_mut().set(at("A1"), big));
    ASSERT_TRUE(book.sheet_mut(0)->spill_ranges.make_mut().set(at("C1"), numbers(3, 1)));
    ASSERT_EQ(big.use_count(), 2u);  // here and in the sheet's table

    const workbook::Workbook snapshot = book;
    Sheet& sheet = *book.sheet_mut(0);
    sheet.set_value(4, 4, Value::number(1));
    // The snapshot still holds the table, so make_mut() copies it here. The copy takes another
    // handle to the big array, which brings the count to 3 with the local one.
    ASSERT_TRUE(sheet.spill_ranges.make_mut().set(at("C1"), numbers(5, 1)));

    EXPECT_FALSE(sheet.spill_ranges.ptr_eq(snapshot.sheet(0)->spill_ranges));
    EXPECT_EQ(big.use_count(), 3u);  // both tables hold the one array
    EXPECT_TRUE(sheet.spill_ranges->find(at("A1"))->values.ptr_eq(big));
    EXPECT_EQ(sheet.value(999'999, 0), Value::number(999'999));
    EXPECT_EQ(sheet.value(4, 2), Value::number(4));
    // In the snapshot the spill from C1 still has three rows, so C5 is outside it.
    EXPECT_TRUE(snapshot.sheet(0)->value(4, 2).is_empty());
}

}  // namespace
