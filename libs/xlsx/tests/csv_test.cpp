/*
 * Tests the CSV reader from raw bytes to a workbook: decoding the text, choosing a delimiter,
 * splitting records, parsing values and keeping to the limits on size. Inputs are short byte
 * strings, and most results are compared through show_cells, which writes out the filled cells or,
 * when the read failed, the error message. Cases about splitting or delimiters turn value parsing
 * off so that numbers and formats can't affect them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/csv/decode_text.h"
#include "orlith_xlsx/csv/read_csv.h"
#include "show_cells.h"

using namespace orlith_xlsx;
using namespace orlith_xlsx::csv;
using orlith_xlsx::testing::show_cells;

namespace {

std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Successes and failures both come back as a string, so a test can expect an error message in the
// same way as cells.
std::string read(std::string_view text, CsvOptions options = {}) { return show_cells(read_csv(bytes(text), options)); }

}  // namespace

// Empty input is a success and not an error, and the delimiter still gets a value, the comma.
TEST(Csv, EmptyTextGivesOneEmptySheet) {
    const auto empty = read_csv({}, {});
    ASSERT_TRUE(empty);
    ASSERT_EQ(empty->workbook.sheets.size(), 1u);
    EXPECT_EQ(empty->workbook.sheet(0)->name, "Sheet1");
    EXPECT_TRUE(empty->workbook.sheet(0)->cells.empty());
    EXPECT_EQ(empty->workbook.csv_delimiter, ',');
    EXPECT_FALSE(empty->truncated());
}

TEST(Csv, ChoosesTheDelimiter) {
    // The lone CR row works because a line break there would leave c,d without a semicolon, and
    // the comma would be the answer. In the last row the comma is missing from two lines and the
    // semicolon from one, so the default applies.
    const struct {
        std::string_view text;
        char expected;
    } cases[] = {
        {"a;b;c\n1;2;3", ';'},
        {"1,5;2,5", ','},                  // two commas against one semicolon
        {"a,b;c\nd;e,f", ','},             // a complete tie goes to the earlier candidate
        {"word", ','},                     // nothing eligible
        {"\"a,b\";c\n\"d,e\";f", ';'},     // quoted commas do not count
        {"a\tb\n\nc\td\r\n", '\t'},        // blank lines are not counted
        {"a;b;x\rc,d", ';'},               // a lone CR does not end a line here
        {"a,b\na;b;c\na;b", ','},          // every line needs one, so neither wins
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto result = read_csv(bytes(c.text), {.parse_values = false});
        ASSERT_TRUE(result);
        EXPECT_EQ(result->workbook.csv_delimiter, std::uint8_t(c.expected));
    }
}

TEST(Csv, DecodesByMarkThenUtf8ThenWindows1252) {
    // In the first row, 3D D8 is half of a surrogate pair and the b is half of a code unit, and
    // together they give a single U+FFFD. In the fourth, the mark settles on UTF-8, so the stray
    // FF becomes U+FFFD and there is no fallback to Windows-1252.
    const struct {
        std::vector<std::uint8_t> bytes;
        std::string expected;
    } cases[] = {
        {{0xFF, 0xFE, 'a', 0, 0xAC, 0x20, 0x3D, 0xD8, 'b'}, "a\u20AC\uFFFD"},  // unpaired surrogate, odd byte
        {{0xFE, 0xFF, 0, 'a'}, "a"},
        {{'a', 0, 'b', 0}, std::string("a\0b\0", 4)},  // no mark: UTF-8 with NULs
        {{0xEF, 0xBB, 0xBF, 'a', 0xFF}, "a\uFFFD"},
        {{0xC3, 0xA9}, "\u00E9"},
        {{0x80}, "\u20AC"},
        {{0x81, 0x8D, 0x8F, 0x90, 0x9D}, "\u0081\u008D\u008F\u0090\u009D"},
        {{0x9F, 0xE9}, "\u0178\u00E9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_text(c.bytes), c.expected);
    }
}

TEST(Csv, SplitsRecordsAndFields) {
    // A given delimiter keeps these rows independent of how one is chosen.
    const CsvOptions text_only{.parse_values = false, .delimiter = ','};
    // A lone CR does end a record here, unlike when the delimiter is chosen. Blank lines keep
    // their row number, so b lands in A3, and a quote counts as an opening quote only at the start
    // of a field.
    const struct {
        std::string_view text;
        std::string expected;
    } cases[] = {
        {"a\r\nb\nc\rd", "A1=\"a\" A2=\"b\" A3=\"c\" A4=\"d\""},
        {"\"x\r\ny\",z\n", "A1=\"x\r\ny\" B1=\"z\""},
        {"a\n\nb", "A1=\"a\" A3=\"b\""},
        {"\"\"", ""},
        {"\"\"\nb", "A2=\"b\""},
        {"\"ab\"cd", "A1=\"abcd\""},
        {"ab\"cd\"", "A1=\"ab\"cd\"\""},
        {"\"a\"\"b\",\"c\"\"\"", "A1=\"a\"b\" B1=\"c\"\""},
        {"\"ab\"\"", "A1=\"ab\"\""},
        {"\"open,\nrest", "A1=\"open,\nrest\""},
        {"a,,b,", "A1=\"a\" C1=\"b\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(read(c.text, text_only), c.expected);
    }
}

// The 2 is spelled \x32 because a plain 2 would be taken as part of the hex escape before it.
TEST(Csv, ComparesCodePoints) {
    // 0xE9 is é, two bytes in the decoded text.
    EXPECT_EQ(read("1\xC3\xA9\x32", {.parse_values = false, .delimiter = 0xE9}), "A1=\"1\" B1=\"2\"");
    // The E9 bytes aren't valid UTF-8 in this text, so each decodes to é and then matches the
    // quote.
    EXPECT_EQ(read("\xE9x\xE9,y", {.parse_values = false, .quote = 0xE9}), "A1=\"x\" B1=\"y\"");  // Windows-1252
}

TEST(Csv, ParsesValuesWithTheirFormats) {
    EXPECT_EQ(read("12%,3%,x,1.5"), "A1=0.12[0%] B1=0.03[0%] C1=\"x\" D1=1.5");
    EXPECT_EQ(read("12%", {.parse_values = false}), "A1=\"12%\"");
    const auto result = read_csv(bytes("1%,2%,$3"), {});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->workbook.styles.size(), 3u);  // one style a distinct code

    // In the 1904 system January 1 is day 0, so January 2 is stored as 1.
    const auto dates = read_csv(bytes("1/2/1904"), {.date_system = orlith_core::date::DateSystem::D1904});
    ASSERT_TRUE(dates);
    EXPECT_EQ(dates->workbook.date_system, orlith_core::date::DateSystem::D1904);
    EXPECT_EQ(show_cells(dates), "A1=1[m/d/yyyy]");
}

// The rule has to be checked after the delimiter is settled, as the second case sets only the
// quote and clashes with the comma that was picked.
TEST(Csv, DelimiterAndQuoteMustDiffer) {
    const std::string message = "the file is not a valid spreadsheet: the delimiter and quote character must differ";
    EXPECT_EQ(read("a", {.delimiter = ',', .quote = ','}), message);
    EXPECT_EQ(read("a", {.quote = ','}), message);  // chosen
    EXPECT_EQ(read("a", {.delimiter = '"'}), message);
}

TEST(Csv, RowsAndColumnsPastTheSheetAreCutAndFlagged) {
    // 1,048,575 line ends put the x on row 1,048,576, the last one. One more line end in front of
    // it, as below, pushes it off the sheet.
    const std::string last_row = std::string(1'048'575, '\n') + "x";
    const auto fits = read_csv(bytes(last_row), {});
    ASSERT_TRUE(fits);
    EXPECT_EQ(show_cells(fits), "A1048576=\"x\"");
    EXPECT_FALSE(fits->truncated());

    const auto rows = read_csv(bytes("\n" + last_row + "\ny"), {});
    ASSERT_TRUE(rows);
    EXPECT_EQ(show_cells(rows), "");
    EXPECT_TRUE(rows->rows_cut);
    EXPECT_FALSE(rows->cols_cut);

    const std::string last_col = std::string(16'383, ',') + "x";
    // The y is past column XFD and is dropped, but reading goes on with the next record, so z
    // still arrives in A2.
    const auto cols = read_csv(bytes(last_col + ",y,\nz"), {});
    ASSERT_TRUE(cols);
    EXPECT_EQ(show_cells(cols), "XFD1=\"x\" A2=\"z\"");
    EXPECT_TRUE(cols->cols_cut);
    EXPECT_FALSE(cols->rows_cut);

    const auto trailing = read_csv(bytes(last_col + ","), {});  // an empty field loses nothing
    ASSERT_TRUE(trailing);
    EXPECT_FALSE(trailing->truncated());
}

TEST(Csv, TheCellBudgetFailsTheWholeRead) {
    // Only filled cells count: the empty field before c is free, so three cells fit a budget of 3.
    // A fourth gives an error in place of the cells already read.
    EXPECT_EQ(show_cells(read_csv(bytes("a,b\n,c\n"), {}, 3)), "A1=\"a\" B1=\"b\" B2=\"c\"");
    EXPECT_EQ(show_cells(read_csv(bytes("a,b\n,c\nd"), {}, 3)), "the file is too large: the text holds more than 3 cells");
    EXPECT_EQ(show_cells(read_csv(bytes("a,b\n,c\nd"), {}, 1234)), "A1=\"a\" B1=\"b\" B2=\"c\" A3=\"d\"");
}

TEST(Csv, LongFieldsAreCutAndCountedAndTheMemoryBudgetFailsTheRead) {
    const std::string long_field(40'000, 'x');
    // Two of the three long fields are unquoted and one is quoted, and all are counted. value
    // takes row and column from zero, so value(1, 1) is B2.
    const auto cut = read_csv(bytes(long_field + ",\"" + long_field + "\"\nshort," + long_field), {});
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->texts_cut, 3u);
    EXPECT_EQ(cut->workbook.sheet(0)->value(1, 1).as_text().view().size(), 32'767u);
    EXPECT_EQ(cut->workbook.sheet(0)->value(1, 0).as_text().view(), "short");

    // This budget is in bytes and separate from the cell count before it, which stays at its
    // normal value so that only memory can run out.
    const orlith_core::CellBudget two_cells(2 * orlith_core::CellBudget::CELL_BYTES);
    EXPECT_EQ(show_cells(read_csv(bytes("a,b\n"), {}, CELL_BUDGET, two_cells)), "A1=\"a\" B1=\"b\"");
    EXPECT_EQ(show_cells(read_csv(bytes("a,b\nc"), {}, CELL_BUDGET, two_cells)),
              "This workbook is too large to open on this computer: it holds more than 2 cells, past its opening budget of 1 MB. To open it, set ORLITH_OPEN_BUDGET_MB to a larger number of megabytes and start Plenara Zarara again.");
}
