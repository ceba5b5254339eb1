/*
 * Tests the helpers that turn pasted HTML table cells into rows of text, numbers and number
 * formats. attr reads one attribute from the inside of a tag; finish closes a pending cell,
 * decodes its text and places it in the last row, where cell_at and row_width find it. normalized
 * and format_for work on the shown text alone, the latter looking for a number format that turns
 * the number back into that text.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "orlith_engine/clip_html.h"

namespace {

namespace clip_html = orlith_engine::clip_html;
using clip_html::HtmlRows;
using clip_html::PendingCell;

// Names match without regard to case. An attribute without a value gives nullopt, just as a
// missing one does, so the result cannot tell "nowrap" from "rowspan" here.
TEST(ClipHtmlAttrTest, ReadsQuotedUnquotedAndBareAttributes) {
    const std::string_view tag = "class=a x:num=\"1234.5\" colspan=2 nowrap";
    struct Case {
        std::string_view tag;
        std::string_view name;
        std::optional<std::string_view> value;
    } cases[] = {
        {tag, "X:NUM", "1234.5"},
        {tag, "colspan", "2"},
        {tag, "class", "a"},
        {tag, "nowrap", std::nullopt},
        {tag, "rowspan", std::nullopt},
        {"a='x y' b", "A", "x y"},
        {"title=\"open b=1", "title", "open b=1"},  // unterminated: the rest
        {"/ x = 'v' /", "x", "v"},
        {"=y z=w", "z", "w"},
        {"a=&amp;\u3000b=2", "b", "2"},  // an ideographic space separates
        {"", "a", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(clip_html::attr(c.tag, c.name), c.value) << c.tag << " / " << c.name;
}

// finish starts the first row itself when the table is empty, and it resets the pending cell once
// that is stored.
std::string closed_text(std::string raw) {
    HtmlRows table;
    std::optional<PendingCell> pending = PendingCell{std::nullopt, std::move(raw), 1};
    clip_html::finish(table, pending);
    EXPECT_FALSE(pending);
    return table.at(0).at(0).text;
}

// References that cannot be decoded stay as written. 4294967361 is 2^32 + 65, so a 32-bit value
// would wrap to 65 and wrongly give "A". No-break spaces are kept, while other whitespace
// collapses.
TEST(ClipHtmlFinishTest, DecodesReferencesAndCollapsesWhitespace) {
    struct Case {
        const char* raw;
        const char* text;
    } cases[] = {
        {"A&amp;B &lt;1&gt;", "A&B <1>"},
        {"&quot;&apos;", "\"'"},
        {"&AMP;&foo;", "&AMP;&foo;"},
        {"&#65;&#x42;&#+67;&#X44;&#x+45;", "ABCDE"},
        {"&#-65;&#xD800;&#x110000;&#4294967361;&#;&#x;", "&#-65;&#xD800;&#x110000;&#4294967361;&#;&#x;"},
        {"&#0000000065;", "&#0000000065;"},  // the ";" is past the 12 bytes
        {"&#000000065;", "A"},
        {"a&amp", "a&amp"},
        {"  a\n   b  ", "a b"},
        {"a&nbsp;&nbsp;b", "a\u00A0\u00A0b"},
        {"\u3000a\u2028\u2029b\u0085", "a b"},
        {"&#32;a&#9;", "a"},  // decoded whitespace collapses too
    };
    for (const Case& c : cases) EXPECT_EQ(closed_text(c.raw), c.text) << c.raw;
}

// A span is one cell covering its columns, so a wide one costs no more than a narrow one.
TEST(ClipHtmlFinishTest, SpansColumnsUpToTheRowLimit) {
    HtmlRows table;
    std::optional<PendingCell> pending;
    // With no pending cell nothing happens, not even an empty row is added.
    clip_html::finish(table, pending);
    EXPECT_TRUE(table.empty());

    pending = PendingCell{12.5, "x", 3};
    clip_html::finish(table, pending);
    pending = PendingCell{std::nullopt, "w", 1};
    clip_html::finish(table, pending);
    ASSERT_EQ(table.size(), 1u);
    ASSERT_EQ(table[0].size(), 2u);
    EXPECT_EQ(clip_html::row_width(table[0]), 4u);
    const struct {
        std::size_t row, col;
        const char* text;  // null: no cell starts there
    } cells[] = {{0, 0, "x"}, {0, 1, nullptr}, {0, 2, nullptr}, {0, 3, "w"}, {0, 4, nullptr}, {1, 0, nullptr}};
    for (const auto& c : cells) {
        const clip_html::HtmlCell* cell = clip_html::cell_at(table, c.row, c.col);
        ASSERT_EQ(cell != nullptr, c.text != nullptr) << c.row << "," << c.col;
        if (cell) {
            EXPECT_EQ(cell->text, c.text);
        }
    }
    EXPECT_EQ(clip_html::cell_at(table, 0, 0)->num, 12.5);

    // A row holds 16,384 columns. With 16,382 taken, a span of 5 is cut to 2; with 16,383 taken,
    // it is cut to 1 and the cell starts at the last column, 16,383 counted from 0.
    table[0] = {clip_html::HtmlCell{std::nullopt, "", 0, 16'382}};
    pending = PendingCell{std::nullopt, "y", 5};
    clip_html::finish(table, pending);
    EXPECT_EQ(clip_html::row_width(table[0]), 16'384u);
    EXPECT_EQ(table[0].back().colspan, 2u);
    table[0].pop_back();
    table[0].back().colspan = 16'383;
    pending = PendingCell{std::nullopt, "z", 5};
    clip_html::finish(table, pending);
    EXPECT_EQ(clip_html::row_width(table[0]), 16'384u);
    EXPECT_EQ(table[0].back().text, "z");
    EXPECT_EQ(table[0].back().col, 16'383u);
}

// Unlike finish, this turns no-break spaces into blanks as well, so they collapse and are trimmed.
TEST(ClipHtmlNormalizedTest, TurnsNoBreakSpacesIntoBlanksAndTrims) {
    EXPECT_EQ(clip_html::normalized("\u00A0 a\u00A0\u00A0b \t\nc  "), "a b c");
    EXPECT_EQ(clip_html::normalized(" \u3000 "), "");
}

// A code counts only if it shows the number exactly as the trimmed text. "1,234" fails for -1234
// because the minus sign would be missing, whereas -0.0 still matches "0".
TEST(ClipHtmlFormatForTest, FindsTheCodeThatShowsTheText) {
    struct Case {
        const char* text;
        double number;
        std::optional<std::string> code;
    } cases[] = {
        {"1,234.50", 1234.5, "#,##0.00"},
        {"$1,234.50", 1234.5, "\"$\"#,##0.00"},
        {"12 kg", 12, "0\" kg\""},
        {"-1,234", -1234, "#,##0"},
        {"\u00A0 42 ", 42, "0"},
        {"1.1234567", 1.1234567, "0.0000000"},
        {"\"x\"5", 5, std::nullopt},  // the code "x"0 drops the quotes, so it shows x5
        {"(1,234)", -1234, std::nullopt},
        {"1,234", -1234, std::nullopt},
        {"12%", 0.12, std::nullopt},
        {"3/4/2024", 45355, std::nullopt},
        {"abc", 1, std::nullopt},
        {"0.1234567890123456789012345678901234567890", 0.1234567890123456789, std::nullopt},
        {"5", std::numeric_limits<double>::infinity(), std::nullopt},
        {"0", -0.0, "0"},
    };
    for (const Case& c : cases) EXPECT_EQ(clip_html::format_for(c.text, c.number), c.code) << c.text;
}

}  // namespace
