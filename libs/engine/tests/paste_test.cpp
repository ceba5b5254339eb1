/*
 * Tests the two parsers behind a text paste: text_rows splits clipboard text into rows of fields,
 * and html_rows reads one table of an HTML fragment into cells with text, column, span and an
 * optional recorded number. Both are called directly on strings, without a session. The parsed
 * rows are mostly compared whole, as JSON or as the lines made by table_text. The limits have
 * tests of their own: the budget that bounds the number of fields, and the width at which column
 * spans stop.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit/paste_text.h"
#include "paste_fixture.h"

namespace {

using nlohmann::json;
using orlith_engine::Session;
using orlith_model::workbook::Workbook;
namespace edit = orlith_engine::cmd::edit;
namespace t = orlith_engine::testing;

// One line a row, " | " between columns (a span's further columns empty), a
// recorded number in brackets after the text.
std::string table_text(const orlith_engine::clip_html::HtmlRows& rows) {
    std::string out;
    for (const auto& row : rows) {
        for (const auto& cell : row) {
            // The separator depends on the cell's column and each further column of a span adds
            // one more, so a colspan=3 before b reads "a |  |  | b".
            if (cell.col > 0) out += " | ";
            out += cell.text;
            if (cell.num) out += " [" + orlith_core::value::number_to_text(*cell.num) + "]";
            for (std::uint32_t more = 1; more < cell.colspan; ++more) out += " | ";
        }
        out += '\n';
    }
    return out;
}

std::string html_with_cell(std::string_view attrs, std::string_view text) {
    return "<table><tr><td " + std::string(attrs) + ">" + std::string(text) + "</td></tr></table>";
}

TEST(PasteTextRows, SplitsTabsAndLineFeedsOutsideQuotes) {
    // A line end closes a row, so a final one adds none, while a final tab adds an empty field. A
    // quote is special only at the start of a field: ab"c keeps it. Inside quotes tabs and line
    // ends are content and a doubled quote means one; text after the closing quote is joined on,
    // and an unclosed quote runs to the end.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"a\tb\nc", R"([["a","b"],["c"]])"},
        {"a\tb\n", R"([["a","b"]])"},
        {"a\r\nb\r\n", R"([["a"],["b"]])"},
        {"a\n\nb", R"([["a"],[""],["b"]])"},
        {"a\t", R"([["a",""]])"},
        {"\n", R"([[""]])"},
        {"", "[]"},
        {"\"x\ty\nz\"\tw", R"([["x\ty\nz","w"]])"},
        {"\"a\r\nb\"", R"([["a\r\nb"]])"},
        {R"("say ""hi""")", R"([["say \"hi\""]])"},
        {"ab\"c\t\"", R"([["ab\"c",""]])"},
        {"\"ab\"c\td", R"([["abc","d"]])"},
        {"\"open\tquote", R"([["open\tquote"]])"},
        {"\xC3\xBC\t\xE2\x82\xAC", "[[\"\xC3\xBC\",\"\xE2\x82\xAC\"]]"},
    };
    for (const auto& [text, rows] : cases) {
        orlith_core::CellBudget budget;
        EXPECT_EQ(json(*edit::text_rows(text, budget)).dump(), rows) << json(text).dump();
    }
}

TEST(PasteTextRows, StopsAtTheFieldTheBudgetRefuses) {
    for (const char* text : {"a\tb\tc", "a\nb\nc\n", "a\tb\nc"}) {
        // Each text has three fields. A budget for two is refused at the third, and cells() shows
        // that the refused field was not counted.
        orlith_core::CellBudget three(3 * orlith_core::CellBudget::CELL_BYTES);
        EXPECT_TRUE(edit::text_rows(text, three).has_value()) << text;
        orlith_core::CellBudget two(2 * orlith_core::CellBudget::CELL_BYTES);
        EXPECT_FALSE(edit::text_rows(text, two).has_value()) << text;
        EXPECT_EQ(two.cells(), 2u) << text;
    }
}

// Tables without rows are passed over, and reading stops at the end of the first one that has
// some, or at a table nested in it: b and c after the inner table tag are not taken. Comments and
// the contents of style and script are skipped, up to the end of the input if they are never
// closed.
TEST(PasteHtmlRows, ReadsTheFirstTablesCellsAndRecordedNumbers) {
    // A bare x:num leaves the number to sdval, but an x:num with an unusable value such as abc
    // does not, even if sdval holds 3. inf gives no number, nor does 1e999, which is too large for
    // a double.
    const std::pair<std::string, std::string_view> cases[] = {
        {html_with_cell(R"(x:num="12")", "12 units"), "12 units [12]\n"},
        {html_with_cell(R"(x:num sdval=" 3 ")", "3"), "3 [3]\n"},
        {html_with_cell(R"(x:num="abc" sdval="3")", "3"), "3\n"},
        {html_with_cell(R"(X:NUM="inf")", "inf"), "inf\n"},
        {html_with_cell(R"(x:num="1e999")", "big"), "big\n"},
        {html_with_cell(R"(x:num="-0.5e1")", "x"), "x [-5]\n"},
        {html_with_cell(R"(title="a>b" x:num='2')", "two"), "two [2]\n"},
        {"<table><tr><td colspan=3>a</td><td>b</td></tr></table>", "a |  |  | b\n"},
        {"<TABLE><TR><TH>h</TH><td>x<BR/>y</td></TR><tr></tr></TABLE>", "h | x y\n\n"},
        {"<table><td>no row</td></table>", "no row\n"},
        {"<td>outside</td><tr><td>x</td></tr>", ""},
        {"before<table>between<tr><td>a</td>after</tr></table>", "a\n"},
        {"<table><tr><td>a<!-- <td>b</td> --></td></tr></table>", "a\n"},
        {"<table><tr><td>a</td><!-- unterminated <td>b</td></tr></table>", "a\n"},
        {"<table><tr><td title='open>a</td></tr></table>", "\n"},
        {"<table><tr><td>a</td><style>td{}</td><td>s</STYLE><td>b</td></tr></table>", "a | b\n"},
        {"<table><tr><td>a</td><script>x", "a\n"},
        {"<table><tr><td>a<table><tr><td>b</td></tr></table><td>c</td></tr></table>", "a\n"},
        {"<table></table><tr><td>x</td></tr><table><tr><td>y</td></tr></table>", "y\n"},
        {"<table><tr><td>1</td></tr></table><table><tr><td>2</td></tr></table>", "1\n"},
        {"<table><tr><td>a &amp; b\n  c</td></tr></table>", "a & b c\n"},
        {"no markup", ""},
    };
    for (const auto& [html, rows] : cases) EXPECT_EQ(table_text(edit::html_rows(html)), rows) << html;
}

TEST(PasteHtmlRows, ReadsColumnSpansLenientlyUpToTheSheetsWidth) {
    // Spaces around the span and a leading plus are accepted; zero, negative or malformed spans
    // count as 1. Larger ones stop at 16,384, the sheet's width. The largest unsigned 64-bit
    // number is still read and capped, while the next one no longer fits and falls back to 1.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"2", 2}, {" +2 ", 2}, {"0", 1}, {"", 1}, {"+", 1}, {"-2", 1}, {"2x", 1},
        {"16385", 16'384}, {"18446744073709551615", 16'384}, {"18446744073709551616", 1},
    };
    for (const auto& [span, width] : cases) {
        const auto rows = edit::html_rows(html_with_cell("colspan=\"" + std::string(span) + "\"", "a"));
        ASSERT_EQ(rows.size(), 1u) << span;
        EXPECT_EQ(orlith_engine::clip_html::row_width(rows[0]), width) << span;
    }
    // The first cell takes up the whole width, so b has no column left and is dropped. c is kept
    // although its row is never closed.
    const auto full = edit::html_rows("<table><tr><td colspan=16384>a</td><td>b</td></tr><tr><td>c</td></table>");
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(orlith_engine::clip_html::row_width(full[0]), 16'384u);
    EXPECT_EQ(full[0].size(), 1u);
    EXPECT_EQ(full[1][0].text, "c");
}

// Rows of sheet-wide spans must not hold a cell per column they cover: a small
// fragment would take gigabytes.
TEST(PasteHtmlRows, AWideSpanIsOneCellAndShortRowsStayShort) {
    std::string html = "<table>";
    for (int i = 0; i < 3; ++i) html += "<tr><td colspan=16384>x</td></tr><tr><td>1</td><td colspan=9>2</td></tr>";
    // z starts at column 16,000, so 384 of its 999 columns fit before 16,384, and the third cell
    // finds no room.
    html += "<tr><td colspan=16000>y</td><td colspan=999>z</td><td>past the edge</td></tr></table>";
    const auto rows = edit::html_rows(html);
    // Cells stored against columns covered: the row with 1 and a span of 9 has two cells but is 10
    // wide.
    const struct {
        std::size_t cells, width;
    } want[] = {{1, 16'384}, {2, 10}, {1, 16'384}, {2, 10}, {1, 16'384}, {2, 10}, {2, 16'384}};
    ASSERT_EQ(rows.size(), std::size(want));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].size(), want[r].cells) << r;
        EXPECT_EQ(orlith_engine::clip_html::row_width(rows[r]), want[r].width) << r;
    }
    EXPECT_EQ(rows[6][1].text, "z");
    EXPECT_EQ(rows[6][1].col, 16'000u);
    EXPECT_EQ(rows[6][1].colspan, 384u);
}

// Each golden/clip_html/NAME.html read as NAME.cells says.
TEST(PasteHtmlRows, ReadsOtherProgramsClipboardTables) {
    // The build has to define ORLITH_TESTS_DIR as a string literal, since it is joined to the
    // literal next to it.
    const std::filesystem::path dir = ORLITH_TESTS_DIR "/golden/clip_html";
    std::size_t seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".html") continue;
        ++seen;
        auto read = [](const std::filesystem::path& path) {
            // Binary mode keeps line ends as stored, so the comparison is the same on each
            // platform.
            std::ifstream in(path, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            return text.str();
        };
        std::filesystem::path cells = entry.path();
        cells.replace_extension(".cells");
        EXPECT_EQ(table_text(edit::html_rows(read(entry.path()))), read(cells)) << entry.path().filename();
    }
    // Without this the test would pass on a folder that holds no .html files.
    EXPECT_GE(seen, 3u);
}

}  // namespace

TEST(PasteHtmlRows, SpansStopAtThePastedTablesWidth) {
    const std::string html = "<table><tr><td colspan=16384>a</td><td>b</td></tr><tr><td>c</td><td colspan=9>d</td>"
                             "<td>e</td></tr></table>";
    // The same HTML read at three widths. At 4, a is cut to four columns and b is dropped; c takes
    // one column, the 9 of d shrink to 3, and e has no place.
    const struct {
        std::size_t width;
        std::string_view rows;
    } cases[] = {
        {1, "a\nc\n"},
        {2, "a | \nc | d\n"},
        {4, "a |  |  | \nc | d |  | \n"},
    };
    for (const auto& c : cases) EXPECT_EQ(table_text(edit::html_rows(html, c.width)), c.rows) << c.width;
}
