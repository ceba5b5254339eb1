/*
 * Checks the selection type and the two searches over sheet data, without any session or command.
 * Selection text and widening over merged areas come first, then current_region(), which grows a
 * block around a cell, and jump(), which finds where a run of values ends. The two searches differ
 * in what they count as occupied: a formula with an empty value belongs to a region, but a jump
 * passes over it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "orlith_engine/selection.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_engine::selection::current_region;
using orlith_engine::selection::jump;
using orlith_engine::selection::Selection;
using orlith_model::sheet::Sheet;

TEST(Selection, DefaultIsA1AndAtIsOneCell) {
    const Selection fresh{};
    EXPECT_EQ(fresh, Selection::at(cell("A1")));
    const Selection one = Selection::at(cell("D7"));
    EXPECT_EQ(one.active, cell("D7"));
    EXPECT_EQ(one.anchor, cell("D7"));
    EXPECT_EQ(one.a1(), "D7");
}

TEST(Selection, A1JoinsRangesInOrderWithoutDollarOrBlank) {
    Selection sel;
    // D4:D4 shortens to D4, while whole columns and whole rows keep their short forms.
    sel.ranges = {range("A1:B2"), range("D4:D4"), range("B:C"), range("2:4")};
    EXPECT_EQ(sel.a1(), "A1:B2,D4,B:C,2:4");
}

TEST(Selection, ExpandMergesRepeatsUntilNoMergedAreaIsHalfIn) {
    const struct {
        std::vector<RangeRef> merges;
        const char* selected;
        const char* expected;
    } cases[] = {
        {{range("B2:C3"), range("C3:E3")}, "B2", "B2:E3"},  // the second touches only once the first widened it
        {{range("C3:E3"), range("B2:C3")}, "B2", "B2:E3"},  // so a second pass takes it in
        {{RangeRef{cell("E3"), cell("C3")}}, "D3", "C3:E3"},  // corners as a document may give them
        {{range("F6:G7")}, "B2:C3", "B2:C3"},
    };
    for (const auto& c : cases) {
        Sheet sheet = Sheet::make("S");
        sheet.merges = c.merges;
        Selection sel = Selection::at(cell("A1"));
        // Z1 touches no merged area and must come out unchanged, which shows that ranges are
        // widened one by one. The active cell lies outside both ranges and must not move.
        sel.ranges = {range(c.selected), range("Z1")};
        sel.expand_merges(sheet);
        EXPECT_EQ(sel.a1(), std::string(c.expected) + ",Z1") << c.selected;
        EXPECT_EQ(sel.active, cell("A1"));
    }
}

TEST(CurrentRegion, GrowsOverRowsAndColumnsThatHoldAnOccupiedCell) {
    const struct {
        const char* name;
        // Touching at a corner is enough to grow: from C3 the region takes in D4:E5 and then,
        // through E5, F6, which gives C3:F6.
        std::function<void(Sheet&)> build;
        // The start cell belongs to the result even when it is empty. From B4 the region reaches
        // A1 because the empty spilled value in A3 counts as occupied; a style alone does not.
        const char* from;
        const char* expected;
    } cases[] = {
        {"nothing around", [](Sheet&) {}, "C3", "C3"},
        {"diagonal neighbour", [](Sheet& s) { fill(s, "D4:E5"); fill(s, "F6"); }, "C3", "C3:F6"},
        {"touches row 1 and column A", [](Sheet& s) { fill(s, "A1:B2"); }, "B2", "A1:B2"},
        {"reaches the last row and column",
         [](Sheet& s) { fill(s, "XFC1048575:XFD1048576"); }, "XFC1048575", "XFC1048575:XFD1048576"},
        {"formula with an empty value", [](Sheet& s) { empty_formula(s, "B2"); }, "B3", "B2:B3"},
        {"style alone", [](Sheet& s) { s.set_style(1, 1, 3); }, "B3", "B3"},
        {"spilled values, empty ones too",
         [](Sheet& s) { spill_down(s, "A1", {Value::number(1), Value(), Value()}); }, "B4", "A1:B4"},
        {"a gap of one line stops it", [](Sheet& s) { fill(s, "A1:A2"); fill(s, "A4"); }, "A1", "A1:A2"},
    };
    for (const auto& c : cases) {
        Sheet sheet = Sheet::make("S");
        c.build(sheet);
        const CellRef from = cell(c.from);
        EXPECT_EQ(current_region(sheet, from.row, from.col), range(c.expected)) << c.name;
    }
}

TEST(Jump, MovesToTheEdgeOfTheDataOrOfTheSheet) {
    Sheet sheet = Sheet::make("S");
    fill(sheet, "A1:A10");
    fill(sheet, "A20");
    fill(sheet, "B1");
    empty_formula(sheet, "B5");  // holds no value
    fill(sheet, "B6");
    // C4 receives an empty spilled value, which a jump treats like a blank cell: from C1 it stops
    // at C3, and from C3 it goes on to the last row.
    spill_down(sheet, "C1", {Value::number(1), Value::number(2), Value::number(3), Value()});
    const struct {
        const char* from;
        // Inside a run the jump stops at the run's last cell (A3 to A10). From there it crosses
        // the gap to the next value (A10 to A20), and with no value ahead it goes to the sheet's
        // edge. A step of 0,0 stays put.
        int dr, dc;
        const char* expected;
    } cases[] = {
        {"A3", 1, 0, "A10"},   {"A10", 1, 0, "A20"},    {"A20", 1, 0, "A1048576"}, {"A19", 1, 0, "A20"},
        {"A1", -1, 0, "A1"},   {"A15", -1, 0, "A10"},   {"A5", 0, -1, "A5"},       {"A3", 0, 0, "A3"},
        {"B6", -1, 0, "B1"},   {"C1", 1, 0, "C3"},      {"C3", 1, 0, "C1048576"},  {"A2", 0, 1, "C2"},
        {"E1", 0, -1, "C1"},   {"Z9", 1, 0, "Z1048576"}, {"A21", -1, 0, "A20"},    {"D2", 0, 1, "XFD2"},
    };
    for (const auto& c : cases) {
        const CellRef from = cell(c.from);
        EXPECT_EQ(jump(sheet, from.row, from.col, c.dr, c.dc), cell(c.expected))
            << c.from << " by " << c.dr << "," << c.dc;
    }
}

TEST(Jump, OnAnEmptySheetGoesStraightToTheEdge) {
    const Sheet sheet = Sheet::make("S");
    EXPECT_EQ(jump(sheet, 0, 0, 1, 0), cell("A1048576"));
    EXPECT_EQ(jump(sheet, 0, 0, -1, 0), cell("A1"));
    // Row 4 and column 4 count from 0, so this starts at E5.
    EXPECT_EQ(jump(sheet, 4, 4, 0, -1), cell("A5"));
}

}  // namespace
