/*
 * Checks how the source text of a pivot table is turned into a sheet index, a cell range and the
 * worksheetSource element that describes them. One hand-built workbook holds sheets, tables and
 * defined names that clash or chain; a list of texts is resolved against it, and each result is
 * flattened to one string for comparison. Two smaller tests look at the element alone: how the
 * sheet name is escaped and cut, and when a table is written by name rather than by range.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/pivot/source.h"

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::features::Table;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::DefinedName;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;
using orlith_xlsx::pivot::range_source_xml;
using orlith_xlsx::pivot::resolve_source;

namespace {

// The parse result is dereferenced without a check, so the text has to be a valid range.
RangeRef range(const char* text) { return *RangeRef::parse(text); }

Table table(const char* name, const char* where, bool header, bool totals) {
    Table t;
    t.name = name;
    t.range = range(where);
    t.header_row = header;
    t.totals_row = totals;
    return t;
}

// Sheet1 (empty, holds the tables) · My Data · It's here · Sheet2 · Data (cells A1:F50).
Workbook sources_book() {
    Workbook book = Workbook::make();
    // Sheet1 is already at index 0, so these four become sheets 1 to 4, the numbers the expected
    // strings show after the @.
    for (const char* name : {"My Data", "It's here", "Sheet2", "Data"}) book.sheets.push_back(SheetHandle(Sheet::make(name)));
    Sheet& data = *book.sheet_mut(4);
    // Two corner cells set the used area. Row 49, column 5, both counted from zero, is F50, so
    // Data!A:D ends at row 50 and Data!2:3 at column F, while column H lies outside and gives
    // none.
    data.set_value(0, 0, Value::from("Region"));
    data.set_value(49, 5, Value::number(1));
    auto& tables = book.sheet_mut(0)->tables;
    tables.push_back(table("Sales", "A1:D11", true, true));
    tables.push_back(table("Bare", "F1:G5", false, false));
    tables.push_back(table("Q3", "B2:C5", true, false));
    // A single row that is both header and totals: dropping the totals row would leave nothing,
    // and the expected range is still H1:I1.
    tables.push_back(table("Stub", "H1:I1", true, true));
    // The same name in two scopes. From sheet 0 the local entry wins and is written by range; from
    // sheet 1 the workbook entry is found and written by name.
    book.names.push_back(DefinedName{"Data", std::nullopt, "Sheet2!$A$1:$C$30", "", false});
    book.names.push_back(DefinedName{"Data", 0, "=Sheet2!$A$1:$C$30", "", false});
    // Four → Four_b → Four_c → Four_d → a range; Five → … → Five_e → a range.
    const std::string links = "bcde";
    // For i = 1 this adds Four_b pointing at Four_c; for i = 3, Four_d pointing at the range. The
    // test for zero also keeps substr from getting a position below zero. A chain of four names
    // resolves, one of five gives none.
    for (int i = 0; i < 4; ++i)
        book.names.push_back(DefinedName{i == 0 ? "Four" : "Four_" + links.substr(i - 1, 1), std::nullopt,
                                         i < 3 ? "Four_" + links.substr(i, 1) : "Sheet2!A1:B2", "", false});
    for (int i = 0; i < 5; ++i)
        book.names.push_back(DefinedName{i == 0 ? "Five" : "Five_" + links.substr(i - 1, 1), std::nullopt,
                                         i < 4 ? "=Five_" + links.substr(i, 1) : "Sheet2!A1:B2", "", false});
    return book;
}

std::string show(const Workbook& book, const std::string& text, std::size_t default_sheet) {
    const auto resolved = resolve_source(book, text, default_sheet);
    if (!resolved) return "none";
    return resolved->range.a1() + " @" + std::to_string(resolved->sheet) + " " + resolved->element;
}

struct Case {
    const char* text;
    // Sheet for a range without a sheet name, and the scope in which local names are looked up.
    // Index 9 is past the last sheet, so B2:C9 gives none there.
    std::size_t default_sheet;
    const char* expected;
};

TEST(PivotSource, ResolvesRangesTablesAndNames) {
    const Workbook book = sources_book();
    // Leading equals signs are dropped when they stand together, as in " ==Sheet2!B1 ", but a
    // space between them makes the text unresolvable. Sheet, table and name lookups ignore case.
    const std::vector<Case> cases = {
        {"=Sheet1!$A$1:$D$20", 1, R"(A1:D20 @0 <worksheetSource ref="A1:D20" sheet="Sheet1"/>)"},
        {"Sheet1!A1:D20", 1, R"(A1:D20 @0 <worksheetSource ref="A1:D20" sheet="Sheet1"/>)"},
        {"sheet1!a1:d20", 1, R"(A1:D20 @0 <worksheetSource ref="A1:D20" sheet="Sheet1"/>)"},
        {" ==Sheet2!B1 ", 0, R"(B1 @3 <worksheetSource ref="B1" sheet="Sheet2"/>)"},
        {"'My Data'!$A$1:$B$5", 0, R"(A1:B5 @1 <worksheetSource ref="A1:B5" sheet="My Data"/>)"},
        {"'It''s here'!A1:B2", 0, R"(A1:B2 @2 <worksheetSource ref="A1:B2" sheet="It's here"/>)"},
        {"B2:C9", 3, R"(B2:C9 @3 <worksheetSource ref="B2:C9" sheet="Sheet2"/>)"},
        {"B2:C9", 9, "none"},
        // Tables: totals row dropped, a header row required, a cell-like name written by range.
        {"sales", 3, R"(A1:D10 @0 <worksheetSource name="Sales"/>)"},
        {"Bare", 0, "none"},
        {"Q3", 3, R"(B2:C5 @0 <worksheetSource ref="B2:C5" sheet="Sheet1"/>)"},
        {"Stub", 0, R"(H1:I1 @0 <worksheetSource name="Stub"/>)"},
        // Names: the local one first, written by range; the workbook one by name.
        {"Data", 1, R"(A1:C30 @3 <worksheetSource name="Data"/>)"},
        {"DATA", 0, R"(A1:C30 @3 <worksheetSource ref="A1:C30" sheet="Sheet2"/>)"},
        {"Four", 0, R"(A1:B2 @3 <worksheetSource name="Four"/>)"},
        {"Five", 0, "none"},
        {"= =Sheet2!B1", 0, "none"},
        {"Nowhere", 0, "none"},
        // Whole columns and rows cut to the used cells.
        {"A:C", 0, "none"},
        {"Data!A:D", 0, R"(A1:D50 @4 <worksheetSource ref="A1:D50" sheet="Data"/>)"},
        {"Data!2:3", 0, R"(A2:F3 @4 <worksheetSource ref="A2:F3" sheet="Data"/>)"},
        {"Data!H:H", 0, "none"},
        {"Missing!A1:B2", 0, "none"},
        {"Data!Nowhere", 0, "none"},
        {"  = = ", 0, "none"},
        {"", 0, "none"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(book, c.text, c.default_sheet), c.expected) << c.text;
}

TEST(PivotSource, SheetNameIsEscapedAndCutTo31Characters) {
    EXPECT_EQ(range_source_xml("R&D \"x\"", range("A1:B2")), R"(<worksheetSource ref="A1:B2" sheet="R&amp;D &quot;x&quot;"/>)");
    // 30 letters and two accented ones: the cut falls between characters, not bytes.
    const std::string long_name = std::string(30, 'a') + "\xC3\xA9\xC3\xA9";
    // The input is 32 characters in 34 bytes. The result keeps 31 characters, which are 32 bytes
    // because the accented letter takes two.
    EXPECT_EQ(range_source_xml(long_name, range("C3")),
              "<worksheetSource ref=\"C3\" sheet=\"" + std::string(30, 'a') + "\xC3\xA9\"/>");
}

TEST(PivotSource, OnlyNameLikeTableNamesAreWrittenByName) {
    const std::string by_range = R"(<worksheetSource ref="A1:B3" sheet="Sheet1"/>)";
    // A name that reads as a cell, holds a space or starts with a digit falls back to the range.
    // The accented literal is split after \xBC because the f that follows is a hex digit and would
    // be read into the escape.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"A1", by_range},
        {"xfd9", by_range},
        {"Sales 2024", by_range},
        {"2024Sales", by_range},
        {"Pr\xC3\xBC""fung.1", "<worksheetSource name=\"Pr\xC3\xBC""fung.1\"/>"},
        {"_x", R"(<worksheetSource name="_x"/>)"},
        {"A1B", R"(<worksheetSource name="A1B"/>)"},
    };
    for (const auto& [name, element] : cases) {
        Workbook book = Workbook::make();
        // With a header and no totals row nothing is trimmed, so the fallback shows the full
        // A1:B3.
        book.sheet_mut(0)->tables.push_back(table(name.c_str(), "A1:B3", true, false));
        EXPECT_EQ(resolve_source(book, name, 0)->element, element) << name;
    }
}

}  // namespace
