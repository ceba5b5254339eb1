/*
 * Builds small .xls workbooks in memory, reads them with read_xls and checks the resulting
 * workbook, its warnings or the refusal message. A BiffBook holds global records and sheets;
 * import serializes it, wraps the stream in a compound file and hands over the bytes. References
 * to sheets go through link records in the globals, so a test that uses sheet tokens has to supply
 * those too. Where a whole warning list is compared, its order and the absence of further warnings
 * are part of the check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "biff_builder.h"
#include "orlith_xlsx/xls/read_xls.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::testing;
using orlith_model::sheet::Visibility;

namespace {

// Expected as the first warning wherever a test compares the full list, so a change to the
// importer's wording has to be repeated here.
const std::string SUMMARY =
    "Imported from an Excel 97-2003 (.xls) workbook: values, formulas, number formats, merged cells, column "
    "widths, row heights and defined names were read. Fonts, fills, borders, charts, pictures, comments and other "
    "features are not imported yet. Save as .xlsx; saving .xls is not supported.";

// For well-formed books. Tests that need damaged bytes or another stream name build the file
// themselves and call read_xls directly.
orlith_core::Result<read::Imported, IoError> import(const BiffBook& book) {
    return xls::read_xls(xls_file(book.stream()));
}

// Returns "ok" on success because error() may be read only from a failed result. This makes it
// usable both in assertion messages and in direct comparisons.
std::string error_of(const orlith_core::Result<read::Imported, IoError>& r) { return r ? "ok" : r.error().display(); }

BiffSheet worksheet(std::string name, std::vector<BiffRecord> records = {}) {
    return BiffSheet{std::move(name), std::move(records)};
}

// SUPBOOK of this workbook, then one EXTERNSHEET entry per sheet index given.
std::vector<BiffRecord> self_links(std::vector<std::uint16_t> sheets) {
    // 0x0401 in place of a file name marks the book as this workbook.
    std::vector<BiffRecord> out{{0x01AE, Body{}.u16(static_cast<std::uint16_t>(sheets.size())).u16(0x0401)}};
    Body xti;
    xti.u16(static_cast<std::uint16_t>(sheets.size()));
    // Book 0, then the same sheet as first and last, so each entry is a single sheet.
    // self_links({2}) makes link 0 stand for BOUNDSHEET 2.
    for (const std::uint16_t s : sheets) xti.u16(0).u16(s).u16(s);
    out.push_back({0x0017, xti});
    return out;
}

TEST(XlsImport, OnlyHiddenWorksheetIsActiveAndSummaryComesFirst) {
    BiffBook book;
    book.sheets = {worksheet("Hidden", {number_cell(0, 0, 1)})};
    book.sheets[0].state = 1;
    book.sheets[0].records.push_back({0x001C, Body{}});  // a NOTE warns while the sheet is read
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->workbook.sheets.size(), 1u);
    // With no visible sheet to choose, the hidden one has to serve as the active sheet.
    EXPECT_EQ(r->workbook.active_sheet, 0u);
    EXPECT_EQ(r->workbook.sheets[0]->visibility, Visibility::Hidden);
    // The summary must lead the list even though the comment warning arises while a sheet is being
    // read.
    EXPECT_EQ(r->report.warnings(),
              (std::vector<std::string>{SUMMARY, "Cell comments in .xls files are not imported yet."}));
}

TEST(XlsImport, ActiveSheetIsTheFirstVisibleOne) {
    BiffBook book;
    book.sheets = {worksheet("A"), worksheet("B"), worksheet("C")};
    // State 2 is very hidden. With the first and last sheets out of view, B at index 1 is the only
    // candidate for the active sheet.
    book.sheets[0].state = 2;
    book.sheets[2].state = 3;  // 3 reads as very hidden
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    EXPECT_EQ(r->workbook.active_sheet, 1u);
    EXPECT_EQ(r->workbook.sheets[0]->visibility, Visibility::VeryHidden);
    EXPECT_EQ(r->workbook.sheets[2]->visibility, Visibility::VeryHidden);
}

TEST(XlsImport, SkipsChartAndMacroSheetsAndNamesScopedToThem) {
    BiffBook book;
    // Links count the sheets as the file lists them, including those that get skipped, so 2 is
    // Data although it ends up as sheet 0.
    book.globals = self_links({2});
    // A name on the chart sheet (BOUNDSHEET 0), and one on the worksheet (BOUNDSHEET 2).
    book.globals.push_back(name_record("OnChart", sheet_ref_token(0, 0, 0), 1));
    // The scope counts BOUNDSHEETs from 1, with 0 meaning the whole workbook. Scope 3 is therefore
    // BOUNDSHEET 2, and it must become sheet 0 once the chart and macro sheets are gone.
    book.globals.push_back(name_record("OnData", sheet_ref_token(0, 0, 0), 3));
    book.sheets = {worksheet("Chart"), worksheet("Macro"), worksheet("Data")};
    // The sheet's kind and the type of its substream are set separately, and here they agree: 2
    // with 0x0020 for a chart, 1 with 0x0040 for a macro sheet.
    book.sheets[0].kind = 2;
    book.sheets[0].substream = 0x0020;
    book.sheets[1].kind = 1;
    book.sheets[1].substream = 0x0040;
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->workbook.sheets.size(), 1u);
    EXPECT_EQ(r->workbook.sheets[0]->name, "Data");
    // OnChart adds no warning of its own: it disappears together with its sheet.
    EXPECT_EQ(r->report.warnings(),
              (std::vector<std::string>{SUMMARY, "Chart sheets in .xls files are not imported yet and were skipped.",
                                        "Excel 4.0 macro sheets were skipped."}));
    ASSERT_EQ(r->workbook.names.size(), 1u);
    EXPECT_EQ(r->workbook.names[0].name, "OnData");
    EXPECT_EQ(r->workbook.names[0].scope, 0u);
    EXPECT_EQ(r->workbook.names[0].formula, "Data!$A$1");
}

TEST(XlsImport, DialogSheetsAreSkippedWithAWarning) {
    BiffBook book;
    book.sheets = {worksheet("Dialog"), worksheet("Data")};
    // Both sheets have the same default kind in their BOUNDSHEET, so only the type in the
    // substream's BOF tells the dialog from the worksheet.
    book.sheets[0].substream = 0x0020;  // not a worksheet substream
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    ASSERT_EQ(r->workbook.sheets.size(), 1u);
    EXPECT_EQ(r->report.warnings().back(), "Dialog sheets and unreadable sheets were skipped.");
}

TEST(XlsImport, RenamesSheetNamesTheWorkbookCannotTake) {
    BiffBook book;
    // Link 0 is BOUNDSHEET 1, the sheet named "data", which will be renamed.
    book.globals = self_links({1});
    const std::string long_name(35, 'x');
    // One reason for each rename: a duplicate that differs only in case, a forbidden slash, a
    // leading apostrophe and 35 characters where 31 fit. Use is acceptable and holds the reference
    // to the renamed sheet.
    book.sheets = {worksheet("Data"), worksheet("data"), worksheet("a/b"), worksheet("'quoted"),
                   worksheet("Use", {formula_cell(0, 0, sheet_ref_token(0, 0, 0))}), worksheet(long_name)};
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    std::vector<std::string> names;
    for (const auto& s : r->workbook.sheets) names.push_back(s->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "Data (2)", "ab", "Sheet1", "Use", std::string(31, 'x')}));
    EXPECT_EQ(r->report.warnings(),
              (std::vector<std::string>{
                  SUMMARY, "The sheet name \"data\" can't be used; the sheet was renamed \"Data (2)\".",
                  "The sheet name \"a/b\" can't be used; the sheet was renamed \"ab\".",
                  "The sheet name \"'quoted\" can't be used; the sheet was renamed \"Sheet1\".",
                  "The sheet name \"" + long_name + "\" can't be used; the sheet was renamed \"" +
                      std::string(31, 'x') + "\"."}));
    const auto* cell = r->workbook.sheets[4]->cells.get(0, 0);
    ASSERT_TRUE(cell && cell->formula);
    // The formula has to follow the rename, so the final sheet names must be known before formulas
    // are turned into text. The space and parentheses in the new name call for the quotes.
    EXPECT_EQ(cell->formula.text(), "'Data (2)'!$A$1");
}

TEST(XlsImport, NumberFormatsBecomeStyles) {
    BiffBook book;
    // The declared length is passed apart from the text so that it can exceed it: 0.00% has 5
    // characters but declares 9.
    const auto format = [](std::uint16_t index, std::string_view code, std::uint16_t declared) {
        return BiffRecord{0x041E, Body{}.u16(index).u16(declared).chars(code)};
    };
    // The second field is the format index; the zero before it plays no part in this test.
    const auto xf = [](std::uint16_t format_index) { return BiffRecord{0x00E0, Body{}.u16(0).u16(format_index)}; };
    // The order of the XF records matters, because cells refer to them by position: XF 1 uses
    // format 200, XF 5 uses 14 and XF 6 uses 300, which has no FORMAT record.
    book.globals = {format(200, "0.0", 3),      format(200, "0.000", 5),   format(201, "GENERAL", 7),
                    format(202, "0.00%", 9),    format(203, "#,##0", 10),  xf(0),
                    xf(200),                    xf(201),                   xf(202),
                    xf(203),                    xf(14),                    xf(300)};
    book.sheets = {worksheet("S")};
    // Row i uses XF i. There are seven XF records, so row 7 points past the end of the list.
    for (std::uint16_t i = 0; i < 8; ++i) book.sheets[0].records.push_back(number_cell(i, 0, 1, i));
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    const auto& wb = r->workbook;
    // Gives a missing cell and the default style their own words, so a cell that was lost can't
    // pass for one formatted as General.
    const auto code = [&](std::uint16_t row) {
        const auto* cell = wb.sheets[0]->cells.get(row, 0);
        if (!cell) return std::string("missing");
        if (cell->style == 0) return std::string("style 0");
        return std::string(wb.styles.get(cell->style).num_fmt.code());
    };
    EXPECT_EQ(code(0), "style 0");   // built-in 0 is General
    EXPECT_EQ(code(1), "0.000");     // the later FORMAT of index 200
    EXPECT_EQ(code(2), "style 0");   // GENERAL in capitals
    EXPECT_EQ(code(3), "0.00%");     // cut short: the characters present
    EXPECT_EQ(code(4), "#,##0");     // cut short too, warned once
    EXPECT_EQ(code(5), "m/d/yyyy");  // built-in 14
    EXPECT_EQ(code(6), "style 0");   // an index without a format
    EXPECT_EQ(code(7), "style 0");   // an XF index past the list
    const auto& w = r->report.warnings();
    // Two formats are cut short, yet the user should see the message once.
    EXPECT_EQ(std::count(w.begin(), w.end(),
                         "Some number formats were shorter than their declared length; the characters present were "
                         "kept."),
              1);
}

TEST(XlsImport, DefinedNamesAndPrintNames) {
    BiffBook book;
    // Entry 0 is Data in this workbook, entry 1 a sheet of another file.
    book.globals = {{0x01AE, Body{}.u16(1).u16(0x0401)},
                    {0x01AE, Body{}.u16(1).u16(8).chars("book.xls")},
                    {0x0017, Body{}.u16(2).u16(0).u16(0).u16(0).u16(1).u16(0).u16(0)},
                    name_record("\x06", sheet_area_token(0, 0, 9, 0, 2), 1, 0x0020),
                    name_record("\x07", sheet_area_token(0, 0, 1, 0, 255), 1, 0x0020),
                    name_record("\x06", sheet_area_token(0, 0, 9, 0, 2), 0, 0x0020),  // no scope: dropped
                    name_record("Rate", int_token(5), 0, 0x0001),
                    name_record("Far", sheet_ref_token(1, 0, 0)),
                    name_record("Macro", int_token(1), 0, 0x0002),
                    name_record("Empty", {})};
    book.sheets = {worksheet("Data")};
    const auto r = import(book);
    ASSERT_TRUE(r) << error_of(r);
    const auto& sheet = *r->workbook.sheets[0];
    ASSERT_TRUE(sheet.print.print_area);
    // The one-character name \x06 with flag 0x0020 is the built-in print area. Rows 0 to 9 and
    // columns 0 to 2 give A1:C10.
    EXPECT_EQ(sheet.print.print_area->a1(), "A1:C10");
    // \x07 holds the print titles. Its area covers columns 0 to 255, the full width of a BIFF8
    // sheet, so it is read as title rows 0 to 1.
    EXPECT_EQ(sheet.print.title_rows, (std::pair<std::uint32_t, std::uint32_t>{0, 1}));
    // Only Rate is left: the built-in names went into the print settings or were dropped, and Far,
    // Macro and Empty are not kept.
    ASSERT_EQ(r->workbook.names.size(), 1u);
    EXPECT_EQ(r->workbook.names[0].name, "Rate");
    EXPECT_EQ(r->workbook.names[0].formula, "5");
    // From flag 0x0001 in the name record; the scope of 0 beside it leaves the name without a
    // sheet.
    EXPECT_TRUE(r->workbook.names[0].hidden);
    EXPECT_FALSE(r->workbook.names[0].scope);
    // The print area without a scope and the name without a formula are dropped silently, so
    // neither may appear here.
    EXPECT_EQ(r->report.warnings(),
              (std::vector<std::string>{
                  SUMMARY,
                  "Some defined names use references to other workbooks (external links) and were skipped.",
                  "Macro names were skipped."}));
}

TEST(XlsImport, RefusesWhatItCannotRead) {
    // Joins raw records without the layout a BiffBook adds, so a stream can start with the wrong
    // record or have none.
    const auto stream = [](std::vector<std::vector<std::uint8_t>> records) {
        std::vector<std::uint8_t> out;
        for (const auto& r : records) out.insert(out.end(), r.begin(), r.end());
        return out;
    };
    const auto rec = [](std::uint16_t id, Body body) {
        std::vector<std::uint8_t> out;
        put_record(out, id, body.bytes);
        return out;
    };
    const auto bof = [](std::uint16_t version, std::uint16_t type) { return Body{}.u16(version).u16(type); };
    BiffBook encrypted;
    // 0x002F is the FILEPASS record; its presence is enough for the file to be refused as
    // encrypted.
    encrypted.globals = {{0x002F, Body{}.u16(1)}};
    encrypted.sheets = {worksheet("S")};
    BiffBook twice;
    twice.sheets = {worksheet("A"), worksheet("B")};
    auto twice_stream = twice.stream();
    // Both BOUNDSHEETs at the first one's position. The first lies after the globals'
    // BOF; each is 4 header bytes and 9 body bytes.
    const std::size_t first_bound = 4 + 16;
    // The first BOUNDSHEET starts at 20, so the second starts at 33. The 9 body bytes hold for
    // one-character sheet names only; longer names would move the patch below off its target.
    const std::size_t second_bound = first_bound + 4 + 9;
    // A BOUNDSHEET body opens with the 4-byte position of its substream. Copying bytes 24 to 27
    // over 37 to 40 sends both sheets to the same place.
    std::copy_n(twice_stream.begin() + first_bound + 4, 4, twice_stream.begin() + second_bound + 4);
    BiffBook outside;
    outside.sheets = {worksheet("A")};
    auto outside_stream = outside.stream();
    // The highest byte of the little-endian position, which moves it to 0x7F000000 or beyond, far
    // past the end of this small stream.
    outside_stream[first_bound + 4 + 3] = 0x7F;
    BiffBook no_sheets;
    no_sheets.sheets = {worksheet("Chart")};
    no_sheets.sheets[0].kind = 2;

    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
        std::string error;
    };
    const std::string prefix = "the file is not a valid spreadsheet: XLS: ";
    // The five loose bytes form a header with length 0x0403, or 1027, and a single body byte,
    // hence "truncated record". A stream without bytes has a message of its own.
    const Case cases[] = {
        {"encrypted", xls_file(encrypted.stream()),
         prefix + "this .xls workbook is password-protected (encrypted). Plenara Zarara can't open encrypted .xls "
                  "files; remove the password in Excel and try again."},
        {"Book stream", xls_file(stream({rec(0x0809, bof(0x0500, 5))}), "Book"),
         prefix + "Excel 5.0/95 workbooks (BIFF5) are not supported; save the file as .xlsx in Excel and try again."},
        {"BIFF5 BOF", xls_file(stream({rec(0x0809, bof(0x0500, 5))})),
         prefix + "Excel 5.0/95 workbooks (BIFF5) are not supported; save the file as .xlsx in Excel and try again."},
        {"other version", xls_file(stream({rec(0x0809, bof(0x0400, 5))})),
         prefix + "unsupported BIFF version (only Excel 97-2003 BIFF8 files are read)"},
        {"no stream", xls_file(stream({}), "Other"),
         prefix + "the file has no Workbook stream, so it is not an Excel workbook"},
        {"empty stream", xls_file({1, 2, 3, 4, 5}), prefix + "truncated record"},
        {"no record", xls_file(stream({}), "Workbook"), prefix + "empty Workbook stream"},
        {"not BOF", xls_file(stream({rec(0x000A, {})})), prefix + "a substream does not start with a BOF record"},
        {"not globals", xls_file(stream({rec(0x0809, bof(0x0600, 0x10))})),
         prefix + "the Workbook stream does not start with the workbook globals"},
        {"same substream", xls_file(twice_stream), prefix + "two sheets point at the same substream"},
        {"outside", xls_file(outside_stream), prefix + "sheet 'A' points outside the Workbook stream"},
        {"no worksheets", xls_file(no_sheets.stream()),
         prefix + "the workbook has no worksheets Plenara Zarara can read"},
        {"not a compound file", std::vector<std::uint8_t>(600, 7), ""},
    };
    for (const Case& c : cases) {
        const auto r = xls::read_xls(c.file);
        // Stops the test here, since reading error() below requires a failed result.
        ASSERT_FALSE(r) << c.name;
        if (c.error.empty()) {
            // For a case without an exact text only the prefix is checked, which leaves the
            // wording after it free to change.
            EXPECT_TRUE(r.error().display().starts_with(prefix)) << c.name << ": " << r.error().display();
        } else {
            EXPECT_EQ(r.error().display(), c.error) << c.name;
        }
    }
}

TEST(XlsImport, SheetLimit) {
    // The last count accepted and the first one refused.
    for (const std::size_t count : {4'096u, 4'097u}) {
        BiffBook book;
        // Numbered names are all different, so the limit is tested without any renaming.
        for (std::size_t i = 0; i < count; ++i) book.sheets.push_back(worksheet("S" + std::to_string(i)));
        const auto r = import(book);
        if (count == 4'096) {
            ASSERT_TRUE(r) << error_of(r);
            EXPECT_EQ(r->workbook.sheets.size(), 4'096u);
        } else {
            // Too many sheets is reported as a file that is too large, not as an invalid
            // spreadsheet like the refusals above.
            EXPECT_EQ(error_of(r), "the file is too large: XLS: too many sheets");
        }
    }
}

}  // namespace
