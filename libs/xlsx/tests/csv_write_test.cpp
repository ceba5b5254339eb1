/*
 * Checks the CSV text that write_csv_limited builds from small in-memory sheets: which rows and
 * columns appear, when a field is quoted, how the delimiter is encoded and where the byte limit
 * stops a write. Cell text comes from a callback that appends to a string it is handed, so a test
 * can supply the stored text, count the calls or make up text of a chosen length. Writes expected
 * to succeed go through the csv helper; the refusals call write_csv_limited directly and look at
 * the error.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_xlsx/csv/write_csv.h"

namespace {

using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_xlsx::IoError;
using orlith_xlsx::csv::write_csv_limited;

constexpr std::uint64_t MIB = std::uint64_t{1} << 20;

// The stored text of each cell: the tests below are about layout, not about formatting.
void stored_text(const Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string& out) {
    const Value v = sheet.value(row, col);
    if (v.is_text()) out += v.as_text().view();
}

// A failed write is recorded as a test failure and gives empty text, so the caller's comparison
// still runs without touching a missing result.
std::string csv(const Sheet& sheet, std::uint8_t delimiter, std::uint64_t limit = 512 * MIB) {
    const auto bytes = write_csv_limited(sheet, delimiter, limit, [&](std::uint32_t r, std::uint32_t c, std::string& out) {
        stored_text(sheet, r, c, out);
    });
    EXPECT_TRUE(bytes.ok());
    return bytes.ok() ? std::string(bytes->begin(), bytes->end()) : std::string();
}

TEST(CsvWrite, LinesStartAtTheUsedRangeAndAllEndInCrLf) {
    Sheet sheet = Sheet::make("S");
    EXPECT_EQ(csv(sheet, ','), "");
    sheet.set_value(4, 2, Value::from("c5"));  // C5
    sheet.set_value(6, 3, Value::from("d7"));
    // The used range is C5:D7, so each of the three lines holds two fields and one comma, the
    // empty row 6 included.
    EXPECT_EQ(csv(sheet, ','), "c5,\r\n,\r\n,d7\r\n");
}

TEST(CsvWrite, QuotesWhatTheDelimiterOrALineBreakWouldSplit) {
    // Delimiter 0 is expected to quote a comma just as ',' does. A quote inside a field is
    // doubled, so a lone quote becomes four.
    const struct {
        std::string_view text;
        std::uint8_t delimiter;
        std::string_view field;
    } cases[] = {
        {"plain", ',', "plain"},
        {"  blanks  ", ',', "  blanks  "},
        {"a,b", ',', "\"a,b\""},
        {"a,b", 0, "\"a,b\""},
        {"a,b", '\t', "a,b"},
        {"a\tb", '\t', "\"a\tb\""},
        {"a\tb", ',', "a\tb"},
        {"She said \"hi\"", ',', "\"She said \"\"hi\"\"\""},
        {"\"", '\t', "\"\"\"\""},
        {"two\nlines", '\t', "\"two\nlines\""},
        {"cr\rhere", ',', "\"cr\rhere\""},
        {"a;b", ';', "\"a;b\""},
        {"a;b", ',', "a;b"},
        {"x\u00A7y", 0xA7, "\"x\u00A7y\""},
        {"x\xC2y", 0xA7, "x\xC2y"},  // the delimiter's first byte alone does not quote
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Sheet sheet = Sheet::make("S");
        sheet.set_value(0, 0, Value::from(c.text));
        EXPECT_EQ(csv(sheet, c.delimiter), std::string(c.field) + "\r\n");
    }
}

TEST(CsvWrite, WritesAHighDelimiterAsUtf8) {
    Sheet sheet = Sheet::make("S");
    sheet.set_value(0, 0, Value::from("a"));
    sheet.set_value(0, 2, Value::from("c"));
    // The literal is split before "c" because c is a hex digit and would otherwise be read as part
    // of the \xA7 escape.
    EXPECT_EQ(csv(sheet, 0xA7), "a\xC2\xA7\xC2\xA7" "c\r\n");
    EXPECT_EQ(csv(sheet, ';'), "a;;c\r\n");
}

TEST(CsvWrite, RefusesAHugeRangeBeforeAskingForAnyCell) {
    Sheet sheet = Sheet::make("S");
    sheet.set_value(0, 0, Value::number(1));
    // Even with empty cells a row takes 511 commas and a CR LF, 513 bytes. Times 1,048,575 rows
    // that is 537,918,975 bytes, over the limit of 536,870,912.
    sheet.set_value(1'048'574, 511, Value::number(2));
    std::size_t asked = 0;
    const auto bytes = write_csv_limited(sheet, ',', 512 * MIB, [&](std::uint32_t, std::uint32_t, std::string&) { ++asked; });
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().kind, IoError::Kind::TooLarge);
    EXPECT_EQ(bytes.error().display(),
              "the file is too large: the CSV would be at least 512 MiB (1048575 rows by 512 columns), over the limit "
              "of 512 MiB; export a smaller range");
    EXPECT_EQ(asked, 0u);
}

TEST(CsvWrite, StopsAtTheFirstRowPastTheLimit) {
    // Rows 3 to 6 of "12345678\r\n" each: ten bytes a line.
    Sheet sheet = Sheet::make("S");
    for (std::uint32_t row = 2; row < 6; ++row) sheet.set_value(row, 0, Value::from("12345678"));
    EXPECT_EQ(csv(sheet, ',', 40).size(), 40u);  // exactly the limit

    // The first line takes 10 bytes and the second 2 MiB + 2, together 7 bytes over the limit. Row
    // index 3 is reported as row 4.
    const auto bytes = write_csv_limited(sheet, ',', 2 * MIB + 5, [&](std::uint32_t r, std::uint32_t, std::string& out) {
        out.append(r == 3 ? 2 * MIB : 8, 'x');  // the second line alone passes the limit
    });
    ASSERT_FALSE(bytes.ok());
    EXPECT_EQ(bytes.error().display(),
              "the file is too large: the CSV would be more than 2 MiB (stopped at row 4), over the limit of 2 MiB; "
              "export a smaller range");

    // Three lines make 30 bytes and the fourth would make 40, one over, so the write stops at
    // index 5, which is row 6.
    const auto one_short = write_csv_limited(sheet, ',', 39, [&](std::uint32_t r, std::uint32_t c, std::string& out) {
        stored_text(sheet, r, c, out);
    });
    ASSERT_FALSE(one_short.ok());
    EXPECT_NE(one_short.error().detail.find("(stopped at row 6)"), std::string::npos);
}

}  // namespace
