/*
 * Checks the two HTML exports of a sheet: the fragment for a cell range and the complete web page.
 * Both leave out hidden rows, escape markup and write merges as spans, but they differ in borders,
 * line breaks and limits, so many cases run the same workbook through each. The capped buffer, the
 * cell CSS and the escaping are also tested on their own. Expected markup is compared as exact
 * text, so a change in attribute order or spacing fails here.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "html_fixture.h"
#include "orlith_engine/io/html.h"
#include "sheet_fixture.h"

namespace {

using namespace orlith_engine::testing;
using orlith_model::cell::Cell;
using orlith_model::cell::Formula;
using orlith_model::cell::FormulaRef;
using orlith_model::features::SheetProtection;
using orlith_model::sheet::Sheet;
using orlith_model::style::HAlign;
using orlith_model::style::Style;
using orlith_model::workbook::Workbook;
namespace io = orlith_engine::io;

constexpr std::string_view TABLE_OPEN =
    "<table style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt\">";
// Left open after the last semicolon, because the cell's own CSS follows directly.
constexpr std::string_view TD_OPEN = "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;";
// Starts by closing the title, so a test can put the escaped sheet name in front. The page keeps
// borders and padding in this style sheet, which is why its cells carry only their own CSS while
// fragment cells repeat the shared part.
constexpr std::string_view PAGE_HEAD_END =
    "</title><style>table{border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt}"
    "td{border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head><body><table>";

std::string fragment(const Workbook& wb, std::string_view a1) { return io::range_html(wb, 0, range(a1), 0).value(); }

// A failed export is recorded and gives empty text, so the searches that follow fail as well
// instead of reading a missing value.
std::string page(const Workbook& wb) {
    auto html = io::to_html(wb, 0);
    EXPECT_TRUE(html.ok());
    return html.ok() ? *html : std::string();
}

// Moves on by one character after a match, so overlapping matches would count too.
std::size_t count(std::string_view text, std::string_view piece) {
    std::size_t n = 0;
    for (auto at = text.find(piece); at != std::string_view::npos; at = text.find(piece, at + 1)) ++n;
    return n;
}

TEST(ClipboardHtmlTest, KeepsPiecesWholeUpToTheCap) {
    io::ClipboardHtml out;
    EXPECT_TRUE(out.append(std::string(io::ClipboardHtml::CAP - 3, 'x')));
    // Only three bytes are free, and the four-byte piece is refused whole: the size checked next
    // has not moved.
    EXPECT_FALSE(out.append("abcd"));
    EXPECT_EQ(out.text().size(), io::ClipboardHtml::CAP - 3);
    // The euro sign takes three bytes in UTF-8 and fills the buffer exactly. The condition would
    // also hold if the sign itself were refused, so the size check below is what proves it was
    // written.
    EXPECT_FALSE(out.append_char(U'\u20AC') && out.append("x"));  // three bytes fit, then nothing
    EXPECT_EQ(out.text().size(), io::ClipboardHtml::CAP);
    EXPECT_FALSE(out.append_char(U'a'));

    io::ClipboardHtml filled;
    const std::array<std::string_view, 2> values{"a", "bc"};
    EXPECT_TRUE(filled.append_filled("<{}|{}>", values));
    EXPECT_EQ(filled.text(), "<a|bc>");
}

TEST(RangeHtmlTest, RefusesWhatIsTooBig) {
    Workbook wb = Workbook::make();
    // Both corners of a range are inclusive and zero-based, hence the minus one.
    const auto rows_of = [](std::uint32_t rows, std::uint32_t cols) {
        return orlith_core::addr::RangeRef{{0, 0}, {rows - 1, cols - 1}};
    };
    // 1000 by 10 is 10,000 cells, the most these cases accept; one row of 10,001 is refused.
    EXPECT_TRUE(io::range_html(wb, 0, rows_of(1000, 10), 0));
    EXPECT_FALSE(io::range_html(wb, 0, rows_of(1, 10'001), 0));
    // The full grid has 2^34 cells, which would wrap to 0 in 32 bits, so the cell count has to be
    // made in a wider type.
    EXPECT_FALSE(io::range_html(wb, 0, rows_of(1'048'576, 16'384), 0));
    EXPECT_TRUE(io::range_html(wb, 0, range("A1"), 4'194'304));
    EXPECT_FALSE(io::range_html(wb, 0, range("A1"), 4'194'305));
    EXPECT_FALSE(io::range_html(wb, 1, range("A1"), 0));
}

TEST(RangeHtmlTest, KeepsAFragmentOfExactlyTheCap) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_value(0, 0, Value::from("x"));
    // Measures the markup around a one-character cell, so the next value can bring the fragment to
    // exactly CAP bytes. One character more must refuse the fragment rather than cut it.
    const std::size_t overhead = fragment(wb, "A1").size() - 1;
    sheet.set_value(0, 0, Value::from(std::string(io::ClipboardHtml::CAP - overhead, 'x')));
    EXPECT_EQ(io::range_html(wb, 0, range("A1"), 0).value().size(), io::ClipboardHtml::CAP);
    sheet.set_value(0, 0, Value::from(std::string(io::ClipboardHtml::CAP - overhead + 1, 'x')));
    EXPECT_FALSE(io::range_html(wb, 0, range("A1"), 0));
}

TEST(RangeHtmlTest, WritesOneLineOfShownRowsWithMergesAnchoredOnShownRows) {
    const Workbook wb = html_fixture();
    const std::string html = fragment(wb, "A1:E7");
    EXPECT_TRUE(html.starts_with(TABLE_OPEN));
    EXPECT_TRUE(html.ends_with("</td></tr></table>"));
    EXPECT_EQ(html.find('\n'), std::string::npos);
    EXPECT_EQ(count(html, "<tr>"), 6u);  // row 4 left out
    EXPECT_EQ(count(html, "<td "), 21u);  // 30 cells, 9 covered by merges
    EXPECT_NE(html.find("text-align:left;\">Hidden col</td>"), std::string::npos);
    // A merge is written once, at its first shown cell, with the spans after the alignment; the
    // cells it covers get no tag.
    EXPECT_NE(html.find("background:#104862;text-align:left;\" rowspan=\"2\" colspan=\"2\">Merged</td>"),
              std::string::npos);
    // C3:D5 is three rows high, but hidden row 4 is not written, so the span must be 2 or the
    // table would be pushed out of line.
    EXPECT_NE(html.find("text-align:left;\" rowspan=\"2\" colspan=\"2\">Over hidden</td>"), std::string::npos);
    // This merge starts on hidden row 4, so it is anchored on row 5 instead and shows that row's
    // own text. The text of A4 must not appear anywhere, as checked next.
    EXPECT_NE(html.find("<tr>" + std::string(TD_OPEN) + "text-align:left;\" rowspan=\"2\" colspan=\"2\">Anchor A5</td>"),
              std::string::npos);
    EXPECT_EQ(html.find("Hidden top"), std::string::npos);
    EXPECT_NE(html.find(">P&amp;L &lt;&quot;q&quot;&gt;</td>"), std::string::npos);
}

TEST(RangeHtmlTest, ClipsMergesToTheRange) {
    const Workbook wb = html_fixture();
    const std::string html = fragment(wb, "B2:C6");
    // A2:B3 becomes B2:B3, C3:D5 becomes C3:C5 and A4:B6 becomes B5:B6.
    EXPECT_EQ(count(html, "rowspan=\"2\" colspan=\"1\""), 3u);
    EXPECT_EQ(count(html, "<td "), 5u);  // B2 C2, C3, B5, C6
}

// CRLF counts as one break, while a lone CR or LF makes one each, even at the very end of the
// text.
TEST(RangeHtmlTest, WritesLineBreaksAsBreaks) {
    Workbook wb = Workbook::make();
    wb.sheet_mut(0)->set_value(0, 0, Value::from("a\r\nb\rc\nd<\r"));
    EXPECT_EQ(fragment(wb, "A1"),
              std::string(TABLE_OPEN) + "<tr>" + std::string(TD_OPEN) + "text-align:left;\">a<br>b<br>c<br>d&lt;<br></td></tr></table>");
}

TEST(HtmlCellTextTest, ShowsFormulasUnlessTheSheetHidesThem) {
    Workbook wb = Workbook::make();
    // The hidden flag has no effect yet: it counts only once the sheet has protection, which is
    // set further down.
    const auto hidden = wb.styles.derive(0, [](Style& s) { s.protection.hidden = true; });
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.show_formulas = true;
    sheet.set_cell(0, 0, Cell{Value::number(2), FormulaRef(Formula::make("1+1")), 0});
    sheet.set_cell(0, 1, Cell{Value::number(3), FormulaRef(Formula::make("1+2")), hidden});
    sheet.set_value(0, 2, Value::number(4));
    for (const std::string& html : {fragment(wb, "A1:C1"), page(wb)}) {
        EXPECT_NE(html.find(">=1+1</td>"), std::string::npos);
        EXPECT_NE(html.find(">=1+2</td>"), std::string::npos);
        EXPECT_NE(html.find(">4</td>"), std::string::npos);
    }
    // From here the flagged formula shows its value 3, while the unflagged one still shows its
    // text. The plain number shows as 4 either way.
    sheet.protection = SheetProtection{};
    for (const std::string& html : {fragment(wb, "A1:C1"), page(wb)}) {
        EXPECT_NE(html.find(">=1+1</td>"), std::string::npos);
        EXPECT_NE(html.find(">3</td>"), std::string::npos);
        EXPECT_NE(html.find(">4</td>"), std::string::npos);
    }
}

// Without an alignment of its own, a number goes to the right and text, TRUE, an error or an empty
// cell to the left. A fill is written only when it has both a pattern and a colour.
TEST(HtmlCellCssTest, WritesBoldItalicColoursAndAlignment) {
    const Workbook wb = html_fixture();
    const Sheet& sheet = *wb.sheet(0);
    struct Case {
        const char* cell;
        const char* css;
    } cases[] = {
        {"A1", "font-weight:bold;text-align:left;"},
        {"B1", "text-align:left;"},  // solid fill, automatic colour
        {"C1", "text-align:left;"},  // colour without a pattern
        {"F1", "text-align:left;"},  // empty
        {"A2", "background:#104862;text-align:left;"},
        {"C2", "color:#1F4E79;text-align:right;"},
        {"D2", "text-align:left;"},  // TRUE
        {"B7", "color:#000000;text-align:left;"},  // theme index past 11, #N/A
        {"C7", "text-align:right;"},
        {"D7", "font-weight:bold;font-style:italic;text-align:center;"},
    };
    for (const Case& c : cases) {
        const auto at = cell(c.cell);
        EXPECT_EQ(io::html_cell_css(wb, sheet, at.row, at.col), c.css) << c.cell;
    }
}

// For a position without a cell the row style wins over the column style. A stored cell uses its
// own style index, even when that is 0.
TEST(HtmlCellCssTest, TakesTheRowThenTheColumnStyle) {
    Workbook wb = Workbook::make();
    const auto center = wb.styles.derive(0, [](Style& s) { s.align.h = HAlign::Center; });
    const auto right = wb.styles.derive(0, [](Style& s) { s.align.h = HAlign::Right; });
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.rows.make_mut()[0].style = center;
    sheet.cols.make_mut()[1].style = right;
    sheet.set_cell(0, 2, Cell{Value::number(1), {}, 0});
    sheet.set_cell(1, 3, Cell{Value::number(1), {}, 999});  // past the table: style 0
    sheet.set_cell(2, 3, Cell{Value::number(1), {}, center});
    EXPECT_EQ(io::html_cell_css(wb, sheet, 0, 1), "text-align:center;");
    EXPECT_EQ(io::html_cell_css(wb, sheet, 1, 1), "text-align:right;");
    // The row is centred, yet this cell has style 0, so its number is aligned to the right.
    EXPECT_EQ(io::html_cell_css(wb, sheet, 0, 2), "text-align:right;");
    // The index 999 falls back to style 0 instead of reading outside the table, and the number
    // again goes right.
    EXPECT_EQ(io::html_cell_css(wb, sheet, 1, 3), "text-align:right;");
    EXPECT_EQ(io::html_cell_css(wb, sheet, 2, 3), "text-align:center;");
}

// An ampersand that already begins an entity is escaped again, so text must pass through here only
// once.
TEST(EscTest, EscapesMarkupButNotTheApostrophe) {
    EXPECT_EQ(io::esc("a&b<c>\"d\"'e'&amp;"), "a&amp;b&lt;c&gt;&quot;d&quot;'e'&amp;amp;");
}

TEST(ToHtmlTest, WritesTheHeadAndAnEmptyTable) {
    Workbook wb = Workbook::make();
    wb.sheet_mut(0)->name = "P&L <2024>";
    EXPECT_EQ(page(wb), "<!doctype html><html><head><meta charset=\"utf-8\"><title>P&amp;L &lt;2024&gt;" +
                            std::string(PAGE_HEAD_END) + "</table></body></html>");
    // A sheet index past the end succeeds with empty text, unlike the fragment, which is refused
    // for such an index.
    EXPECT_EQ(io::to_html(wb, 1).value(), "");
}

TEST(ToHtmlTest, AnchorsMergesOnShownRowsAsTheFragmentDoes) {
    const Workbook wb = html_fixture();
    const std::string html = page(wb);
    EXPECT_EQ(count(html, "<tr>"), 6u);
    EXPECT_EQ(count(html, "<td "), 21u);
    // The cell style opens with the alignment, with no border or padding in front as the fragment
    // has.
    EXPECT_NE(html.find("<tr><td style=\"text-align:left;\" rowspan=\"2\" colspan=\"2\">Anchor A5</td>"),
              std::string::npos);
    EXPECT_NE(html.find(" rowspan=\"2\" colspan=\"2\">Over hidden</td>"), std::string::npos);
    EXPECT_NE(html.find("<td style=\"text-align:right;\">7</td></tr></table></body></html>"), std::string::npos);
}

// The page keeps CR and LF as they are, where the fragment writes br tags. The used range is B2
// alone, so A1:D9 shrinks to one cell, still written with spans of 1, and the text comes from B2
// although the merge starts at A1.
TEST(ToHtmlTest, KeepsLineBreaksAndClipsMergesToTheUsedRange) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_value(1, 1, Value::from("a\r\nb\rc\nd&"));
    sheet.merges = {range("A1:D9")};
    EXPECT_NE(page(wb).find("<table><tr><td style=\"text-align:left;\" rowspan=\"1\" colspan=\"1\">a\r\nb\rc\nd&amp;</td></tr></table>"),
              std::string::npos);
}

TEST(ToHtmlTest, RefusesSheetsTallerThan100001Rows) {
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    // Row index 100,000 is the 100,001st row, the last one allowed; the empty rows between still
    // get their tr tags.
    sheet.set_value(100'000, 0, Value::number(2));
    EXPECT_EQ(count(page(wb), "<tr>"), 100'001u);
    sheet.set_value(100'001, 0, Value::number(3));
    const auto html = io::to_html(wb, 0);
    ASSERT_FALSE(html.ok());
    EXPECT_EQ(html.error(),
              "the sheet is too tall for a web page (100002 rows, at most 100001). Save as .xlsx or CSV instead.");
}

TEST(ToHtmlTest, StopsWithinOneCellOfTheSizeLimit) {
    // A1 and XFD100001 ask for 1.6 billion cells; the bound stops the run early.
    Workbook wb = Workbook::make();
    Sheet& sheet = *wb.sheet_mut(0);
    sheet.set_value(0, 0, Value::number(1));
    sheet.set_value(100'000, 16'383, Value::number(2));
    // Three rows come to about 1,671,168 bytes, under the 2,097,152 of the limit, and four to
    // about 2,228,224. The check has to run while writing, since building the whole table first
    // would take far too long.
    const auto html = io::to_html_limited(wb, 0, 2 * 1'048'576);
    ASSERT_FALSE(html.ok());
    // Each empty cell is 34 bytes, a row 557,056 bytes: the fourth row passes 2 MiB.
    EXPECT_EQ(html.error(),
              "the file is too large: the web page would be more than 2 MiB (stopped at row 4), over the limit of 2 MiB; "
              "export a smaller range");
}

}  // namespace
