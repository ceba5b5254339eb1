/*
 * Checks merging, unmerging and centring, with their effects on covered cells, spills and
 * protected sheets. Cases place areas and cells straight into the sheet, run a command through
 * `run_format`, and then read the area list with `merges_text` and the cell store with
 * `value_text`. Merging does two separate things, recording an area and emptying the cells it
 * covers, and centring adds a style change after that. Several tests show one of these happening
 * without another.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/session.h"
#include "format_fixture.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using nlohmann::json;
using orlith_engine::Session;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;

// Lists the areas in stored order, so the expected texts also fix where a new area is placed.
std::string merges_text(const orlith_engine::Session& session) {
    std::string text;
    for (const auto& area : formatted_sheet(session).merges) text += (text.empty() ? "" : ",") + area.a1();
    return text;
}

// Tells three states apart: "-" for a cell that is not in the store, "empty" for one kept without
// a value, as for its style, and "value" for one that holds something.
std::string value_text(const orlith_engine::Session& session, std::string_view a1) {
    const CellRef at = cell(a1);
    const Cell* found = formatted_sheet(session).cells.get(at.row, at.col);
    if (found == nullptr) return "-";
    return found->value.is_empty() ? "empty" : "value";
}

struct MergeCase {
    const char* name;
    std::vector<std::string> before;  // merged areas
    const char* command;
    const char* range;
    const char* after;
};

// A single cell as target removes the area around it and adds none. `home.mergeCenter` looks at
// the targets together: with only A1:B1 merged it merges D1:E1 too, and once both are merged it
// unmerges both. Targets are handled in order, so B2:C3 pushes out the A1:B2 merged just before,
// as they share B2.
TEST(Merge, AreasByMode) {
    const MergeCase cases[] = {
        {"cells", {}, "home.mergeCells", "A1:C3", "A1:C3"},
        {"across gives one area a row", {}, "home.mergeAcross", "A1:C3", "A1:C1,A2:C2,A3:C3"},
        {"across one column gives none", {}, "home.mergeAcross", "A1:A3", ""},
        {"a single cell inside an area removes it", {"A1:C3"}, "home.mergeCells", "B2", ""},
        {"an overlapped area gives way", {"A1:B2"}, "home.mergeCells", "B2:C3", "B2:C3"},
        {"unmerge removes every area holding the cell", {"A1:B2", "D1:E1", "A1:A5"}, "home.unmergeCells", "A1",
         "D1:E1"},
        {"center merges unless every target is merged", {"A1:B1"}, "home.mergeCenter", "A1:B1,D1:E1",
         "A1:B1,D1:E1"},
        {"center on merged targets unmerges", {"A1:B1", "D1:E1"}, "home.mergeCenter", "A1:B1,D1:E1", ""},
        {"an earlier target's area is replaced by a later overlapping one", {}, "home.mergeCells", "A1:B2,B2:C3",
         "B2:C3"},
    };
    for (const MergeCase& c : cases) {
        Session session = format_session([&](Workbook&, Sheet& sheet) {
            // Pushing areas directly skips the commands' own overlap handling, which is how the
            // unmerge case can start with A1:B2 and A1:A5 both holding A1.
            for (const std::string& area : c.before) sheet.merges.push_back(range(area));
        });
        EXPECT_EQ(run_format(session, c.command, {{"range", c.range}}), "null") << c.name;
        EXPECT_EQ(merges_text(session), c.after) << c.name;
    }
}

TEST(Merge, EmptiesCoveredCellsKeepingTheirStyles) {
    Session session = format_session([](Workbook& book, Sheet& sheet) {
        fill(sheet, "A1");
        fill(sheet, "C3");
        Style red;
        red.font.color = orlith_model::style::Color::Rgb(0xFF0000);
        sheet.set_value(1, 1, Value::number(5));
        sheet.set_style(1, 1, book.styles.intern(red));
        // D1 has a picture and no value, so it shows that merging clears pictures as well as
        // values.
        sheet.set_picture(0, 3, orlith_core::Shared<orlith_model::cell::CellPicture>({{1}, "image/png", "logo"}));
    });
    ASSERT_EQ(run_format(session, "home.mergeCells", {{"range", "A1:D3"}}), "null");
    EXPECT_EQ(value_text(session, "A1"), "value");
    // B2 stays in the store because it still carries the red style, unlike C3 below.
    EXPECT_EQ(value_text(session, "B2"), "empty");
    EXPECT_EQ(style_at(session, "B2").font.color, orlith_model::style::Color::Rgb(0xFF0000));
    EXPECT_EQ(value_text(session, "C3"), "-") << "a cell of style 0 leaves the store";
    EXPECT_EQ(value_text(session, "D1"), "-");
    EXPECT_TRUE(formatted_sheet(session).cell_pictures->empty());
    EXPECT_EQ(style_at(session, "A1").align.h, HAlign::General) << "Merge Cells does not centre";
}

TEST(Merge, AcrossKeepsTheFirstCellOfEachRow) {
    Session session = format_session([](Workbook&, Sheet& sheet) { fill(sheet, "A1:C2"); });
    ASSERT_EQ(run_format(session, "home.mergeAcross", {{"range", "A1:C2"}}), "null");
    for (const char* kept : {"A1", "A2"}) EXPECT_EQ(value_text(session, kept), "value") << kept;
    for (const char* gone : {"B1", "C1", "B2", "C2"}) EXPECT_EQ(value_text(session, gone), "-") << gone;
}

// The area covers 10 × 200,000, or two million cells. At that size the merge is recorded but
// covered values stay, so a filled cell inside an area is possible.
TEST(Merge, HugeAreasAreRecordedWithoutEmptying) {
    Session session = format_session([](Workbook&, Sheet& sheet) { fill(sheet, "J200000"); });
    ASSERT_EQ(run_format(session, "home.mergeCells", {{"range", "A1:J200000"}}), "null");
    EXPECT_EQ(merges_text(session), "A1:J200000");
    EXPECT_EQ(value_text(session, "J200000"), "value");
}

TEST(Merge, CenterTogglesAndKeepsTheCentring) {
    Session session = format_session([](Workbook&, Sheet& sheet) { fill(sheet, "A1:C1"); });
    ASSERT_EQ(run_format(session, "home.mergeCenter", {{"range", "A1:C1"}}), "null");
    EXPECT_EQ(merges_text(session), "A1:C1");
    EXPECT_EQ(style_at(session, "A1").align.h, HAlign::Center);
    // Centring gives B1 a style of its own, so it is kept as "empty" and does not leave the store.
    EXPECT_EQ(value_text(session, "B1"), "empty");
    ASSERT_EQ(run_format(session, "home.mergeCenter", {{"range", "A1:C1"}}), "null");
    EXPECT_EQ(merges_text(session), "");
    EXPECT_EQ(style_at(session, "A1").align.h, HAlign::Center);
}

// A merged area blocks a spill; unmerging changes no cell, so only the spill
// report gets the blocked formula recalculated.
TEST(Merge, UnmergingRecalculatesASpillItBlocked) {
    Session session = format_session([](Workbook&, Sheet& sheet) { sheet.merges.push_back(range("B2:C3")); });
    // The formula needs A1:C3, which runs into the merged B2:C3, so it starts out as a spill
    // error.
    ASSERT_TRUE(session.execute("range.setValues", {{"range", "A1"}, {"values", {{"=SEQUENCE(3,3)"}}}}));
    ASSERT_EQ(formatted_sheet(session).value(0, 0), Value::error(CellError::Spill));
    ASSERT_EQ(run_format(session, "home.unmergeCells", {{"range", "B2:C3"}}), "null");
    EXPECT_EQ(formatted_sheet(session).value(0, 0), Value::number(1));
    // The numbers run row by row, so the last cell of the 3 by 3 block is 9.
    EXPECT_EQ(formatted_sheet(session).value(2, 2), Value::number(9));
}

TEST(Merge, ProtectedSheet) {
    const auto protect = [](bool locked) {
        // `locked` is captured by value because the setup runs after `protect` has returned.
        return [locked](Workbook& book, Sheet& sheet) {
            fill(sheet, "A1:B1");
            Style style;
            style.protection.locked = locked;
            sheet.set_style(0, 1, book.styles.intern(style));
            sheet.protection = orlith_model::features::SheetProtection{};
        };
    };
    Session locked = format_session(protect(true));
    EXPECT_EQ(run_format(locked, "home.mergeCells", {{"range", "A1:B1"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    // The refusal comes before anything is changed: no area is recorded and B1 keeps its value.
    EXPECT_EQ(merges_text(locked), "");
    EXPECT_EQ(value_text(locked, "B1"), "value");

    // Only B1 is unlocked, and that is enough: merging empties B1 but leaves A1 as it is.
    Session unlocked = format_session(protect(false));
    EXPECT_EQ(run_format(unlocked, "home.mergeCells", {{"range", "A1:B1"}}), "null");
    // D1 and E1 are empty, so merging them changes no cell and passes. Centring then has to style
    // locked cells and is refused, so an error reply does not mean that nothing changed.
    EXPECT_EQ(run_format(unlocked, "home.mergeCenter", {{"range", "D1:E1"}}),
              "error: The cell or chart you're trying to change is on a protected sheet.");
    EXPECT_EQ(merges_text(unlocked), "A1:B1,D1:E1") << "the merge stays when the centring is refused";
}

}  // namespace
