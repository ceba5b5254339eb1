/*
 * Drives the binary workbook reader with parts assembled record by record and compares the outcome
 * as text. Some tests call one stage directly (rk_number, worksheet, shared_strings); others wrap
 * the records in a package with XlsbBuilder and go through read_xlsb, which adds relationships,
 * content types and the sheet list. Several tables hold one expected string, matched against the
 * cells on success and the error on failure, so a case that changes sides fails too. A Budget
 * accumulates over calls, so calls that share one depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/xlsb/cell_values.h"
#include "orlith_xlsx/xlsb/read_xlsb.h"
#include "orlith_xlsx/xlsb/shared_strings.h"
#include "orlith_xlsx/xlsb/worksheet.h"
#include "show_cells.h"
#include "xlsb_builder.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::xlsb;
using namespace orlith_xlsx::testing;
using namespace std::string_literals;
using orlith_core::SharedStr;
using orlith_model::sheet::Visibility;

namespace {

// The span borrows the string's bytes, so the string has to outlive the call that reads it; a
// temporary created in the same full expression does.
Span span_of(const std::string& s) { return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()}; }

// The first sheet's cells, or the error's display text.
std::string import_cells(const XlsbBuilder& builder) {
    const auto read = read_xlsb(builder.build());
    // display() puts a general prefix before the detail, which is why format errors expected from
    // here begin with "the file is not a valid spreadsheet:" and those from sheet_cells don't.
    if (!read) return read.error().display();
    return show_cells(read->workbook, 0);
}

// The cells of a worksheet part holding `data`, or the error's detail.
std::string sheet_cells(const std::string& data, Budget& budget) {
    const std::vector<SharedStr> shared = {SharedStr("first"), SharedStr("second")};
    ReadReport report;
    const auto sheet = worksheet(span_of(sheet_part(data)), "S", shared, budget, report);
    if (!sheet) return sheet.error().detail;
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    book.sheets[0] = orlith_model::workbook::SheetHandle(sheet->clone());
    return show_cells(book, 0);
}

std::string sheet_cells(const std::string& data) {
    Budget budget;
    return sheet_cells(data, budget);
}

std::string rk(std::uint32_t v) { return u32le(v); }

}  // namespace

// An RK number packs a value into 32 bits: bit 0 divides by 100, bit 1 marks a signed integer in
// the upper 30 bits, and without bit 1 those bits are the top of a double. 0x193 is 403, whose
// upper bits give 100 and whose two flags make it 100 / 100 = 1; 0x192 lacks bit 0 and stays 100.
// 0x80000002 shifts down with its sign to -536870912. The last two rows have all exponent bits
// set, giving infinity and NaN, which are refused.
TEST(XlsbImport, DecodesRkNumbers) {
    const struct {
        std::uint32_t rk;
        std::string expected;
    } cases[] = {
        {0x00000003, "0"},
        {0x00000193, "1"},
        {0x00000192, "100"},
        {0x3FF00000, "1"},
        {0x3FF00001, "0.01"},
        {0xFFFFFFFE, "-1"},
        {0x80000002, "-536870912"},
        {0x7FF00000, "XLSB: nonfinite RK number"},
        {0xFFF80000, "XLSB: nonfinite RK number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rk);
        const auto number = rk_number(c.rk);
        if (!number) {
            EXPECT_EQ(number.error().detail, c.expected);
            continue;
        }
        char buf[32];
        EXPECT_EQ(std::string(buf, std::to_chars(buf, buf + sizeof buf, *number).ptr), c.expected);
    }
}

TEST(XlsbImport, ReadsEveryCellKindAsAPlainValue) {
    // The s suffix keeps a single zero byte in the string; a plain "\x00" would convert to an
    // empty view and leave the record without its value. Records 8 to 11 hold a formula's saved
    // result, so formula_tail follows the value. The blank record at column 0 adds nothing to the
    // text, which therefore starts at B1.
    const std::string data =
        row(0) + cell_record(1, 0) + cell_record(2, 1, rk(0x193)) + cell_record(3, 2, "\x07") + cell_record(4, 3, "\x01") +
        cell_record(5, 4, f64le(2.5)) + cell_record(6, 5, wide(u"caf\u00e9 \u20ac")) + cell_record(7, 6, u32le(1)) +
        cell_record(8, 7, wide(u"f") + formula_tail()) + cell_record(9, 8, f64le(3) + formula_tail()) +
        cell_record(10, 9, "\x00"s + formula_tail()) + cell_record(11, 10, "\x2B"s + formula_tail()) + cell_record(62, 11, rich(u"rich")) +
        row(1) + cell_record(3, 0, "\x00"s) + cell_record(3, 1, "\x0F") + cell_record(3, 2, "\x17") + cell_record(3, 3, "\x1D") +
        cell_record(3, 4, "\x24") + cell_record(3, 5, "\x2A");
    EXPECT_EQ(sheet_cells(data),
              "B1=1 C1=#DIV/0! D1=TRUE E1=2.5 F1=\"caf\u00e9 \u20ac\" G1=\"second\" H1=\"f\" I1=3 J1=FALSE "
              "K1=#GETTING_DATA L1=\"rich\" A2=#NULL! B2=#VALUE! C2=#REF! D2=#NAME? E2=#NUM! F2=#N/A");

    // Looks at the stored cell itself: the saved result arrives as the number 3 and the formula
    // stays unset, although the record carried a token.
    XlsbBuilder builder;
    builder.sheet(u"Calc", row(0) + cell_record(9, 0, f64le(3) + formula_tail()));
    const auto read = read_xlsb(builder.build());
    ASSERT_TRUE(read) << read.error().display();
    const auto* saved = read->workbook.sheet(0)->cells.get(0, 0);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->value, orlith_core::value::Value::number(3));
    EXPECT_FALSE(saved->formula);
}

// The formula cases spell out the tail by hand: two bytes of flags, a token length, the tokens, an
// extra length and its bytes. Token lengths of 0 and 16,385 are refused, and an extra length of 5
// with 4 bytes behind it is a truncation.
TEST(XlsbImport, RefusesMalformedWorksheetRecords) {
    // Rows and columns count from 0 and must rise: row 7, column 1 is B8, while row 1,048,576 and
    // column 16,384 are the first past the grid. Blank cells take part in the order, as a blank at
    // 5 followed by a value at 4 shows, but a new row starts the columns afresh. The span case
    // supplies all 17 * 8 bytes, so it is the count that gets refused, not the length.
    const struct {
        std::string data;
        std::string before_data;
        std::string expected;
    } cases[] = {
        {row(3) + row(7) + cell_record(2, 1, rk(0x193)), "", "B8=1"},
        {row(3) + cell_record(1, 5) + cell_record(2, 6, rk(2)) + row(4) + cell_record(2, 0, rk(2)), "", "G4=0 A5=0"},
        {row(3) + row(3), "", "XLSB: row is out of bounds or unordered"},
        {row(1'048'576), "", "XLSB: row is out of bounds or unordered"},
        {row(0) + cell_record(2, 5, rk(2)) + cell_record(2, 5, rk(2)), "", "XLSB: column is out of bounds or unordered"},
        {row(0) + cell_record(1, 5) + cell_record(2, 4, rk(2)), "", "XLSB: column is out of bounds or unordered"},
        {row(0) + cell_record(1, 16'384), "", "XLSB: column is out of bounds or unordered"},
        {cell_record(2, 0, rk(2)), "", "XLSB: cell before row header"},
        {"", cell_record(2, 0, rk(2)), "XLSB: cell outside worksheet data"},
        {"", row(0), "XLSB: row outside worksheet data"},
        {record(176, u32le(0) + u32le(0) + u32le(0) + u32le(1)), "", "XLSB: merge inside worksheet data"},
        {record(145), "", "XLSB: duplicate worksheet data"},
        {record(0, u32le(0) + std::string(9, '\0') + u32le(17) + std::string(17 * 8, '\0')), "",
         "XLSB: too many row spans"},
        {record(0, u32le(0) + std::string(9, '\0') + u32le(0) + "x"), "", "XLSB: unexpected bytes after record payload"},
        {row(0) + cell_record(7, 0, u32le(2)), "", "XLSB: shared-string index is out of bounds"},
        {row(0) + cell_record(4, 0, "\x02"), "", "XLSB: invalid boolean value"},
        {row(0) + cell_record(3, 0, "\x01"), "", "XLSB: unknown cell error code"},
        {row(0) + cell_record(5, 0, f64le(1.0 / 0.0)), "", "XLSB: nonfinite numeric value"},
        {row(0) + cell_record(9, 0, f64le(1) + u16le(0) + u32le(0) + u32le(0)), "", "XLSB: invalid formula token length"},
        {row(0) + cell_record(9, 0, f64le(1) + u16le(0) + u32le(16'385)), "", "XLSB: invalid formula token length"},
        {row(0) + cell_record(9, 0, f64le(1) + u16le(0) + u32le(1) + "x" + u32le(5) + "abcd"), "",
         "XLSB: truncated record or string"},
        {row(0) + cell_record(2, 0, rk(2) + "x"), "", "XLSB: unexpected bytes after record payload"},
        {row(0) + cell_record(6, 0, u32le(1) + u16le(0xDC00)), "", "XLSB: invalid UTF-16 string"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const std::vector<SharedStr> shared = {SharedStr("only")};
        Budget budget;
        ReadReport report;
        const auto sheet =
            worksheet(span_of(sheet_part(c.data, c.before_data)), "S", shared, budget, report);
        if (!sheet) {
            EXPECT_EQ(sheet.error().detail, c.expected);
            continue;
        }
        orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
        book.sheets[0] = orlith_model::workbook::SheetHandle(sheet->clone());
        EXPECT_EQ(show_cells(book, 0), c.expected);
    }
}

// Records 129 and 130 frame the part, 145 and 146 the cell data inside it. A begin record with a
// payload counts as missing, and an end record gives the same "incomplete" error whether the data
// is still open or was never begun.
TEST(XlsbImport, WorksheetPartFraming) {
    const struct {
        std::string part;
        std::string expected;
    } cases[] = {
        {record(145) + record(146) + record(130), "XLSB: missing part begin record"},
        {record(129, "x") + record(145) + record(146) + record(130), "XLSB: missing part begin record"},
        {record(129) + record(145) + record(146), "XLSB: missing worksheet end record"},
        {record(129) + record(145) + record(130), "XLSB: incomplete worksheet data"},
        {record(129) + record(130), "XLSB: incomplete worksheet data"},
        {record(129) + record(146), "XLSB: unexpected worksheet data end"},
        {sheet_part("") + record(5), "XLSB: records after part end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Budget budget;
        ReadReport report;
        const auto sheet = worksheet(span_of(c.part), "S", {}, budget, report);
        ASSERT_FALSE(sheet);
        EXPECT_EQ(sheet.error().detail, c.expected);
    }
}

TEST(XlsbImport, KeepsValidMergesAndSkipsInvalidOnes) {
    // Takes zero-based inclusive bounds, rows before columns: merge(0, 1, 0, 2) covers rows 0 to 1
    // and columns 0 to 2, which is A1:C2.
    const auto merge = [](std::uint32_t r1, std::uint32_t r2, std::uint32_t c1, std::uint32_t c2) {
        return record(176, u32le(r1) + u32le(r2) + u32le(c1) + u32le(c2));
    };
    Budget budget;
    ReadReport report;
    // Of the three bad ranges, the first has reversed rows and a column past 16,383, the second
    // ends on row 1,048,576 and the third has reversed columns. A bad merge is dropped and reading
    // goes on, unlike a bad row or cell, and the three together leave one warning.
    const auto sheet = worksheet(span_of(sheet_part("", merge(0, 1, 0, 2) + merge(5, 3, 0, 20'000) +
                                                            merge(0, 1'048'576, 0, 0) + merge(0, 0, 3, 2))),
                                 "S", {}, budget, report);
    ASSERT_TRUE(sheet) << sheet.error().detail;
    ASSERT_EQ(sheet->merges.size(), 1u);
    EXPECT_EQ(sheet->merges[0].a1(), "A1:C2");
    EXPECT_EQ(report.warnings(), std::vector<std::string>{std::string(BAD_MERGE_WARNING)});
}

TEST(XlsbImport, ChargesNonBlankCellsAndTextToTheBudget) {
    // There is room for exactly one cell: the two blank records cost nothing and B1 takes the
    // whole allowance. The second call passes the same, now spent, budget, so its first value is
    // refused.
    Budget nearly_full{.cells = orlith_core::CellBudget(orlith_core::CellBudget::CELL_BYTES)};
    EXPECT_EQ(sheet_cells(row(0) + cell_record(1, 0) + cell_record(2, 1, rk(2)) + cell_record(1, 2), nearly_full), "B1=0");
    EXPECT_EQ(sheet_cells(row(0) + cell_record(2, 5, rk(2)), nearly_full),
              "This workbook is too large to open on this computer: it holds more than 1 cells, past its opening budget of 1 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and start Plenara Zarara again.");

    // Leaves four bytes of text. "abcd" uses them up, and the cell pointing to "first" still
    // passes because a reference to a shared string costs no text here. One more inline character
    // in the next call then exceeds the limit.
    Budget text{.text_bytes = Budget::MAX_TEXT - 4};
    EXPECT_EQ(sheet_cells(row(0) + cell_record(6, 0, wide(u"abcd")) + cell_record(7, 1, u32le(0)), text), "A1=\"abcd\" B1=\"first\"");
    EXPECT_EQ(sheet_cells(row(0) + cell_record(62, 0, rich(u"x")), text), "XLSB decoded text exceeds 64 MiB");
}

TEST(XlsbImport, SheetListKeepsWorksheetsOnly) {
    XlsbBuilder builder;
    builder.sheet(u"Data", row(0) + cell_record(2, 0, rk(0x192)));
    builder.sheets.push_back({u"Chart", sheet_part(""), "chartsheet"});
    builder.sheets.push_back({u"Module", "", "", 2});
    const auto read = read_xlsb(builder.build());
    ASSERT_TRUE(read) << read.error().display();
    ASSERT_EQ(read->workbook.sheets.size(), 1u);
    EXPECT_EQ(read->workbook.sheet(0)->name, "Data");
    EXPECT_EQ(show_cells(read->workbook, 0), "A1=100");
    EXPECT_EQ(read->report.warnings(),
              (std::vector<std::string>{std::string(DATA_ONLY_WARNING), std::string(OTHER_SHEETS_WARNING),
                                        std::string(MODULE_SHEETS_WARNING)}));

    // The module entry was skipped with a warning while its visibility was 2. With 1 it is no
    // longer taken for a module, and its missing relationship becomes an error.
    builder.sheets.back().visibility = 1;
    EXPECT_EQ(import_cells(builder), "the file is not a valid spreadsheet: XLSB: worksheet relationship is null");
    // Chart sheets are skipped with a warning, but a relationship type the reader doesn't know
    // stops the whole import.
    builder.sheets.back() = {u"Odd", sheet_part(""), "customSheet"};
    EXPECT_EQ(import_cells(builder), "the file is not a valid spreadsheet: XLSB: unknown sheet relationship type");

    // With its sole sheet skipped the workbook would have none, and that is an error rather than
    // an empty result.
    XlsbBuilder charts;
    charts.sheets.push_back({u"Chart", sheet_part(""), "chartsheet"});
    EXPECT_EQ(import_cells(charts), "the file is not a valid spreadsheet: XLSB: no supported worksheets");
}

TEST(XlsbImport, SheetNamesVisibilityAndDateSystem) {
    XlsbBuilder builder;
    // All four sheets start out hidden (1) or very hidden (2), which leaves the active sheet at
    // index 0. "DATA" collides with "Data" because names compare without regard to case, so it
    // gets the suffix (2). "History" is a name Excel reserves and becomes "Sheet1", even though it
    // is third in the list.
    builder.sheet(u"Data", row(0) + cell_record(2, 0, rk(6)), 1);
    builder.sheet(u"DATA", "", 2);
    builder.sheet(u"History", "", 1);
    builder.sheet(u"caf\u00e9", "", 1);
    // A 1 in the first field selects the 1904 date system; the second read passes 0 there and gets
    // 1900.
    builder.book_records = record(153, u32le(1) + u32le(0) + wide(u""));
    const auto read = read_xlsb(builder.build());
    ASSERT_TRUE(read) << read.error().display();
    const auto& book = read->workbook;
    std::vector<std::string> names;
    for (const auto& sheet : book.sheets) names.push_back(sheet->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Data", "Data (2)", "Sheet1", "caf\u00e9"}));
    EXPECT_EQ(book.sheet(1)->visibility, Visibility::VeryHidden);
    EXPECT_EQ(book.active_sheet, 0u);
    EXPECT_EQ(book.date_system, orlith_core::date::DateSystem::D1904);
    EXPECT_EQ(read->report.warnings(),
              (std::vector<std::string>{
                  std::string(DATA_ONLY_WARNING),
                  "The sheet name \"DATA\" can't be used; the sheet was renamed \"Data (2)\".",
                  "The sheet name \"History\" can't be used; the sheet was renamed \"Sheet1\".",
              }));

    // Index 2 is now the one visible sheet, so it becomes active in place of index 0.
    builder.sheets[2].visibility = 0;
    builder.book_records = record(153, u32le(0) + u32le(0) + wide(u"Book"));
    const auto second = read_xlsb(builder.build());
    ASSERT_TRUE(second) << second.error().display();
    EXPECT_EQ(second->workbook.active_sheet, 2u);
    EXPECT_EQ(second->workbook.date_system, orlith_core::date::DateSystem::D1900);
}

TEST(XlsbImport, RefusesMalformedWorkbookParts) {
    // A list entry holds visibility, sheet ID, relationship ID and name. rId1 leads to the
    // worksheet the builder adds below, while the rId9 of the last case matches no relationship.
    const std::string sheet = record(156, u32le(0) + u32le(1) + wide(u"rId1") + wide(u"Data"));
    const auto book = [&](const std::string& body) { return record(131) + body + record(132); };
    // Visibility 3 is refused, as are the sheet IDs 0 and 65,536. A name of 32 characters is one
    // more than the 31 Excel allows. Record 161 after the list is passed over with its payload, so
    // that case still yields B1=1, while a record after the workbook's end is an error.
    const struct {
        std::string part;
        std::string expected;
    } cases[] = {
        {record(143) + sheet + record(144) + record(132), "XLSB: missing part begin record"},
        {record(131) + record(143) + sheet + record(144), "XLSB: missing workbook end record"},
        {book(record(143) + sheet + record(144) + record(143) + record(144)), "XLSB: duplicate worksheet list"},
        {book(record(143) + sheet), "XLSB: incomplete worksheet list"},
        {book(""), "XLSB: incomplete worksheet list"},
        {book(record(144)), "XLSB: unexpected worksheet list end"},
        {book(sheet), "XLSB: worksheet outside the worksheet list"},
        {book(record(143, "x") + record(144)), "XLSB: unexpected bytes after record payload"},
        {book(record(143) + record(156, u32le(3) + u32le(1) + wide(u"rId1") + wide(u"D")) + record(144)),
         "XLSB: invalid sheet visibility"},
        {book(record(143) + record(156, u32le(0) + u32le(0) + wide(u"rId1") + wide(u"D")) + record(144)),
         "XLSB: invalid worksheet ID"},
        {book(record(143) + record(156, u32le(0) + u32le(65'536) + wide(u"rId1") + wide(u"D")) + record(144)),
         "XLSB: invalid worksheet ID"},
        {book(record(143) + record(156, u32le(0) + u32le(1) + wide(u"rId1") + wide(std::u16string(32, u'x'))) +
              record(144)),
         "XLSB string length exceeds its limit"},
        {book(record(153, u32le(1) + u32le(0) + wide(u"") + "x") + record(143) + sheet + record(144)),
         "XLSB: unexpected bytes after record payload"},
        {book(record(143) + sheet + record(144)) + record(5), "XLSB: records after part end"},
        {book(record(143) + sheet + record(144) + record(161, "ignored")), "B1=1"},
        {book(record(143) + record(156, u32le(0) + u32le(1) + wide(u"rId9") + wide(u"D")) + record(144)),
         "XLSB: worksheet relationship is missing"},
    };
    XlsbBuilder builder;
    builder.sheet(u"Data", row(0) + cell_record(2, 1, rk(0x193)));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        const auto read = read_xlsb(builder.build(c.part));
        EXPECT_EQ(read ? show_cells(read->workbook, 0) : read.error().detail, c.expected);
    }

    std::string many = record(131) + record(143);
    // The loop runs from 0 to 1024 inclusive and so adds 1025 entries, one past the limit.
    for (int i = 0; i <= 1024; ++i) many += sheet;
    const auto read = read_xlsb(builder.build(many + record(144) + record(132)));
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), IoError::too_large("XLSB exceeds 1024 sheets"));
}

TEST(XlsbImport, ReadsSharedStringsStrictly) {
    // The begin record states a total and a unique count, and the reader holds the items that
    // follow to the second number.
    const auto sst = [](std::uint32_t total, std::uint32_t unique, const std::string& items) {
        return record(159, u32le(total) + u32le(unique)) + items + record(160);
    };
    // In the second case records 35 and 36 enclose an item that is skipped, so it neither appears
    // nor counts toward the declared 1. A unique count above the total is refused, and so is
    // 1,000,001, in both cases ahead of any complaint about the absent items.
    const struct {
        std::string part;
        std::string expected;
    } cases[] = {
        {sst(3, 2, record(19, rich(u"a")) + record(19, rich(u"b"))), "a|b"},
        {sst(1, 1, record(35, u32le(0)) + record(19, rich(u"hidden")) + record(36) + record(19, rich(u"a"))), "a"},
        {record(19, rich(u"a")) + record(160), "XLSB: missing shared-string begin record"},
        {record(159, u32le(1) + u32le(1) + "x") + record(160), "XLSB: unexpected bytes after record payload"},
        {sst(1, 2, ""), "invalid or oversized shared-string count"},
        {sst(2'000'000, 1'000'001, ""), "invalid or oversized shared-string count"},
        {record(159, u32le(1) + u32le(1)) + record(19, rich(u"a")), "XLSB: missing shared-string end record"},
        {sst(1, 1, record(19, rich(u"a")) + record(19, rich(u"b"))), "XLSB: too many shared-string items"},
        {sst(2, 2, record(19, rich(u"a"))), "XLSB: shared-string count does not match records"},
        {sst(1, 1, record(19, rich(u"a") + "x")), "XLSB: unexpected bytes after record payload"},
        {sst(1, 1, record(5) + record(19, rich(u"a"))), "XLSB: unexpected shared-string record"},
        {sst(0, 0, "") + record(5), "XLSB: records after part end"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        Budget budget;
        ReadReport report;
        const auto texts = shared_strings(span_of(c.part), budget, report);
        std::string shown;
        if (!texts) {
            shown = texts.error().detail;
        } else {
            for (const SharedStr& t : *texts) shown += (shown.empty() ? "" : "|") + std::string(t.view());
        }
        EXPECT_EQ(shown, c.expected);
    }

    // Crossed indexes check the lookup through a whole package: column 0 asks for entry 1 and
    // column 1 for entry 0, so the texts come out in reverse order.
    XlsbBuilder builder;
    builder.strings = {u"alpha", u"caf\u00e9"};
    builder.sheet(u"S", row(0) + cell_record(7, 0, u32le(1)) + cell_record(7, 1, u32le(0)));
    EXPECT_EQ(import_cells(builder), "A1=\"caf\u00e9\" B1=\"alpha\"");
}

TEST(XlsbImport, RefusesBrokenRelationships) {
    const std::string book_rel = rel_xml("rId1", "officeDocument", "xl/workbook.bin");
    // Lists its sheet through rX, an ID that the last two cases add in more_book_rels. Without
    // this workbook part the sheet list would not lead to the added relationship.
    const std::string other_sheet = record(131) + record(143) +
                                    record(156, u32le(0) + u32le(1) + wide(u"rX") + wide(u"D")) + record(144) +
                                    record(132);
    // An absent package_rels keeps the relationships the builder writes, while a given one
    // replaces them all. In the last case the relative target resolves to xl/worksheets/other.bin,
    // and the content type check is what rejects it.
    const struct {
        std::optional<std::string> package_rels;
        std::string more_book_rels;
        bool strings;
        std::optional<std::string> workbook;
        std::string expected;
    } cases[] = {
        {"", "", false, {}, "XLSB: expected one workbook relationship"},
        {book_rel + rel_xml("rId2", "officeDocument", "xl/workbook.bin"), "", false, {},
         "XLSB: expected one workbook relationship"},
        {rel_xml("rId1", "officeDocument", "xl/workbook.bin", true), "", false, {}, "XLSB: external workbook relationship"},
        {{}, rel_xml("rIdT", "sharedStrings", "sharedStrings.bin"), true, {},
         "XLSB: multiple shared-string relationships"},
        {{}, rel_xml("rIdT", "sharedStrings", "http://example.invalid/s.bin", true), false, {},
         "XLSB: external shared-string relationship"},
        {{}, rel_xml("rX", "worksheet", "http://example.invalid/s.bin", true), false, other_sheet,
         "XLSB: external sheet relationship"},
        {{}, rel_xml("rX", "worksheet", "worksheets/other.bin"), false, other_sheet,
         "XLSB: wrong or missing content type for xl/worksheets/other.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        XlsbBuilder builder;
        builder.sheet(u"Data", "");
        builder.package_rels = c.package_rels;
        builder.more_book_rels = c.more_book_rels;
        // A built string table already brings its own relationship, so the added rIdT makes a
        // second one.
        if (c.strings) builder.strings = std::vector<std::u16string>{u"s"};
        const auto read = read_xlsb(builder.build(c.workbook));
        ASSERT_FALSE(read);
        EXPECT_EQ(read.error().detail, c.expected);
    }
}
