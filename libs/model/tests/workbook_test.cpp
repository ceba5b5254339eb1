/*
 * Tests the workbook as a whole: its defaults, access to its sheets, name lookup and name rules,
 * and the choice of fresh ids. Sheets are held through shared handles, so copying a workbook is
 * cheap and a sheet is duplicated only when one holder asks to change it while another still
 * refers to it. Id choice looks across the sheets of the workbook, normally taking one more than
 * the highest id in use.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <orlith_model/sheet/workbook.h>

namespace {

using namespace orlith_model;
using namespace orlith_model::workbook;

using orlith_core::value::Value;

constexpr std::uint32_t MAX_ID = std::numeric_limits<std::uint32_t>::max();

// An empty list gives a workbook without sheets, a state that Workbook::make does not produce but
// that the name and id functions must cope with.
Workbook with_sheets(std::initializer_list<const char*> names) {
    Workbook book;
    for (const char* name : names) book.sheets.emplace_back(Sheet::make(name));
    return book;
}

TEST(Workbook, NewWorkbookHasOneSheetAndTheDefaults) {
    Workbook book = Workbook::make();
    ASSERT_EQ(book.sheets.size(), 1u);
    EXPECT_EQ(book.sheets[0]->name, "Sheet1");
    EXPECT_EQ(book.active_sheet, 0u);
    EXPECT_EQ(book.date_system, orlith_core::date::DateSystem::D1900);
    EXPECT_EQ(book.calc.mode, CalcMode::Automatic);
    EXPECT_FALSE(book.calc.iterative);
    EXPECT_EQ(book.calc.max_iterations, 100u);
    EXPECT_EQ(book.calc.max_change, 0.001);
    EXPECT_TRUE(book.names.empty());
    EXPECT_EQ(book.props, DocProps{});
    EXPECT_FALSE(book.source_dir);
}

TEST(Workbook, SheetMutCopiesOnlyASharedSheet) {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::number(1));
    // Copies the handle, so it keeps the original sheet alive and gives the later checks a fixed
    // identity to compare with.
    const SheetHandle before = *book.sheet_handle(0);

    Workbook copy = book;
    EXPECT_TRUE(copy.sheet_handle(0)->ptr_eq(before));
    // The sheet is shared at this point, so sheet_mut first gives the copy its own duplicate and
    // the write lands there. The original still reads 1.
    copy.sheet_mut(0)->set_value(0, 0, Value::number(2));
    EXPECT_FALSE(copy.sheet_handle(0)->ptr_eq(before));
    EXPECT_EQ(book.sheet(0)->value(0, 0), Value::number(1));
    EXPECT_EQ(copy.sheet(0)->value(0, 0), Value::number(2));

    // Now unshared: written in place.
    const SheetHandle* handle = copy.sheet_handle(0);
    const Sheet* sheet = copy.sheet(0);
    copy.sheet_mut(0)->name = "Renamed";
    EXPECT_EQ(copy.sheet(0), sheet);
    EXPECT_EQ(copy.sheet_handle(0), handle);
}

TEST(Workbook, CheckedAccessorsRefuseIndexesPastTheSheets) {
    Workbook book = Workbook::make();
    EXPECT_EQ(book.sheet_mut(1), nullptr);
    EXPECT_EQ(book.sheet(1), nullptr);
    EXPECT_EQ(book.sheet_handle(1), nullptr);
    EXPECT_EQ(book.active_sheet_index(), 0u);
    // The field can be set to any number, so active_sheet_index checks it against the sheets and
    // gives an empty result for 7 instead of a bad index.
    book.active_sheet = 7;
    EXPECT_FALSE(book.active_sheet_index());
}

TEST(Workbook, SheetAndTableLookupsIgnoreAsciiCaseOnly) {
    // The umlaut is there because its two cases are different bytes outside ASCII: "äRGER" does
    // not find "Ärger", although the remaining letters would match.
    Workbook book = with_sheets({"Sheet1", "Ärger", "Data"});
    book.sheet_mut(2)->tables.emplace_back().name = "Sales";
    book.sheet_mut(2)->tables.emplace_back().name = "Costs";
    EXPECT_EQ(book.sheet_index("SHEET1"), 0u);
    EXPECT_FALSE(book.sheet_index("Sheet1 "));
    EXPECT_FALSE(book.sheet_index("äRGER"));
    // The first number is the sheet and the second the table within it: "Costs" is the second
    // table on the third sheet.
    EXPECT_EQ(book.table("COSTS"), (TablePos{2, 1}));
    EXPECT_FALSE(book.table("Cost"));
}

TEST(Workbook, NextSheetNameTakesTheFirstFreeNumber) {
    // The lowercase "sheet2" blocks the number 2 as well, since names are matched without regard
    // to ASCII case. In the next case 1 is free although 2 is taken, so gaps are filled from the
    // start.
    EXPECT_EQ(with_sheets({"Sheet1", "sheet2"}).next_sheet_name(), "Sheet3");
    EXPECT_EQ(with_sheets({"Sheet2", "Data"}).next_sheet_name(), "Sheet1");
    EXPECT_EQ(with_sheets({}).next_sheet_name(), "Sheet1");
}

TEST(Workbook, CheckSheetNameRulesInOrder) {
    Workbook book = with_sheets({"Sheet1", "Data", "Other"});
    const std::string taken = "That name is already taken. Try a different one.";
    struct Case {
        std::string name;
        // Position of the sheet being renamed, or empty for a new sheet. That sheet is left out of
        // the search for duplicates, so "Data" at 1 may become "DATA", while sheet 2 may not.
        std::optional<std::size_t> renaming;
        std::string message;  // empty: accepted
    } cases[] = {
        {"", {}, "A sheet name can't be blank."},
        {"   ", {}, ""},
        {std::string(32, 'a'), {}, "A sheet name can't be longer than 31 characters."},
        {std::string(31, ':') + "a", {}, "A sheet name can't be longer than 31 characters."},
        {[] { std::string s; for (int i = 0; i < 31; ++i) s += "é"; return s; }(), {}, ""},
        {"a:b", {}, "A sheet name can't contain any of these characters: : \\ / ? * [ ]"},
        {"a[1]", {}, "A sheet name can't contain any of these characters: : \\ / ? * [ ]"},
        {"'x", {}, "A sheet name can't begin or end with an apostrophe."},
        {"x'", {}, "A sheet name can't begin or end with an apostrophe."},
        {"Q1's", {}, ""},
        {"HISTORY", {}, "\"History\" is a reserved name."},
        {"History ", {}, ""},
        {"Histories", {}, ""},
        {"DATA", 1, ""},
        {"data", 2, taken},
        {"data", {}, taken},
    };
    // The table also fixes the order of the rules: 31 colons and a letter break both the length
    // and the character rule, and the length is reported. Length counts characters, not bytes, so
    // 31 times "é", which is 62 bytes in UTF-8, is accepted. A name of blanks is not blank in the
    // sense of the first rule.
    for (const Case& c : cases) {
        auto result = book.check_sheet_name(c.name, c.renaming);
        EXPECT_EQ(result.ok() ? std::string() : result.error(), c.message) << c.name;
    }
}

TEST(Workbook, NextObjectIdCountsDrawingsTablesAndSlicers) {
    Workbook book = with_sheets({"A", "B"});
    EXPECT_EQ(book.next_object_id(), 1u);
    EXPECT_EQ(with_sheets({}).next_object_id(), 1u);

    // A pivot table's id and a sparkline do not affect the next object id, which stays at 1.
    book.sheet_mut(0)->pivots.emplace_back().id = 40;
    book.sheet_mut(0)->sparklines.emplace_back();
    EXPECT_EQ(book.next_object_id(), 1u);

    book.sheet_mut(0)->charts.emplace_back().id = 3;
    book.sheet_mut(1)->tables.emplace_back().id = 7;
    EXPECT_EQ(book.next_object_id(), 8u);
    // Pivot tables look at both groups: 40 is the highest among the pivot table and the objects,
    // giving 41. The slicer with 60 then raises it to 61.
    EXPECT_EQ(book.next_pivot_id(), 41u);
    book.sheet_mut(1)->slicers.emplace_back().id = 60;
    EXPECT_EQ(book.next_pivot_id(), 61u);
}

TEST(Workbook, IdsNeverWrapToZero) {
    Workbook book = with_sheets({"A"});
    Sheet& s = *book.sheet_mut(0);
    // One more than this id would wrap to 0, so the search switches to the lowest free id,
    // starting at 1.
    s.images.emplace_back().id = MAX_ID;
    EXPECT_EQ(book.next_object_id(), 1u);
    s.shapes.emplace_back().id = 1;
    s.charts.emplace_back().id = 2;
    s.charts.emplace_back().id = 2;
    s.tables.emplace_back().id = 4;
    // With 1, 2, 2, 4 and the maximum in use, 3 is the lowest gap. The repeated 2 must not throw
    // off the search.
    EXPECT_EQ(book.next_object_id(), 3u);

    // At the ceiling a pivot table takes the lowest id that neither a pivot
    // table nor an object holds.
    s.pivots.emplace_back().id = MAX_ID;
    s.pivots.emplace_back().id = 3;
    // Objects hold 1, 2 and 4 and a pivot table holds 3, so 5 is the first id free in both groups.
    EXPECT_EQ(book.next_pivot_id(), 5u);
    s.pivots.emplace_back().id = 5;
    EXPECT_EQ(book.next_pivot_id(), 6u);
}

TEST(Workbook, CopySharesSheetsAndPreservedContent) {
    Workbook book = with_sheets({"A", "B"});
    auto owner = std::make_shared<int>(0);
    book.preserved = preserved::PreservedRef(owner, nullptr);
    book.names.push_back(DefinedName{"Rate", {}, "0.2", "", false});
    Workbook copy = book;
    EXPECT_TRUE(copy.sheet_handle(1)->ptr_eq(*book.sheet_handle(1)));
    // One owner is the local pointer and the other two are the workbooks, so the preserved content
    // is shared by the copy, not duplicated.
    EXPECT_EQ(owner.use_count(), 3);
    // Unlike sheets, defined names are copied with the workbook, so this edit needs no special
    // accessor and leaves the original at 0.2.
    copy.names[0].formula = "0.3";
    EXPECT_EQ(book.names[0].formula, "0.2");
}

}  // namespace
