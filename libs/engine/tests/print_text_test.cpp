// Cell text on printed pages: what prints, where, in which size and colour, and
// how far it may spread, read back from the page's operators one cell at a time.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "orlith_model/features/rich_text.h"
#include "orlith_pdf/doc.h"
#include "orlith_pdf/font.h"
#include "print_fixture.h"
#include "printed_ops.h"

namespace {

using namespace orlith_engine::testing::printing;
using orlith_core::value::Value;
using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::style::Color;
using orlith_model::style::HAlign;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_model::style::Underline;
using orlith_model::style::VAlign;

// Each test draws a small block of cells with A1's corner at (0, 0) and no page margins, then
// reads the operators back, so expected places are plain cell arithmetic in points. Column widths
// and row heights are set in pixels of 0.75 points.
class PrintText : public PrintFixture {
protected:
    void put_styled(std::string_view a1, Value value, std::function<void(Style&)> change) {
        put(a1, std::move(value));
        set_style(a1, style(change));
    }
    void col_width(std::uint32_t col, float pixels) { sheet().cols.make_mut()[col].size = pixels; }
    void row_height(std::uint32_t row, float pixels) { sheet().rows.make_mut()[row].size = pixels; }
    Printed print(std::string_view cells, float scale = 1) {
        return read(draw(cells, false, orlith_pages::DENSE_CELL_LIMIT, scale));
    }
    // Drops cells, sizes, merges and rules together. Cases run their setup after it, so a width
    // left by one case cannot change the next.
    void reset() { book = orlith_model::workbook::Workbook::make(); }
};

TEST_F(PrintText, WhatTheCellShows) {
    using Texts = std::vector<std::string>;
    // The formula is given without its equals sign; the expected text "=SUM(A2:A4)" shows that
    // printing adds it.
    const auto formula = [](const char* text) {
        return orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text));
    };
    // Shared by the table and the check after the loop: the first finds no text in the cell, the
    // second finds the bar still filled.
    const CfRule hidden_bar =
        CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, Color::Rgb(0x0000FF), false, false};
    // Numbers that do not fit turn into as many # as fit between pads of 1.5 points, and at least
    // one: 10 pixels are 7.5 points, which leaves 4.5 for a # of 6.116. Without wrapping, each
    // line break character becomes a space, so a carriage return with a line feed gives two.
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* cells;
        Texts texts;
    } cases[] = {
        {"General fits the column", [&] { put("A1", Value::number(1234567.891)); col_width(0, 120); }, "A1",
         {"1234567.891"}},
        {"General in a column too narrow for a digit", [&] { put("A1", Value::number(1234567.891)); col_width(0, 10); },
         "A1", {"#"}},
        {"a date too wide: 17 points hold two", [&] {
             // 80 / 3 pixels are 20 points, less 3 for the pads. Two # take 12.232 points, three
             // would take 18.348.
             put_styled("A1", Value::number(45000), [](Style& s) { s.num_fmt = NumFmt("m/d/yyyy"); });
             col_width(0, 80.0f / 3);
         }, "A1", {"##"}},
        {"a number too wide", [&] {
             // A default column has 45 free points: seven # take 42.812, eight would take 48.928.
             // B1 is empty, yet the number does not use its room.
             put_styled("A1", Value::number(123456789), [](Style& s) { s.num_fmt = NumFmt("0"); });
         }, "A1:B1", {"#######"}},
        {"line breaks without wrap", [&] { put("A1", Value::from("a\nb\r\nc")); }, "A1", {"a b  c"}},
        {"formulas shown", [&] {
             sheet().set_cell(0, 0, {Value::number(6), formula("SUM(A2:A4)"), 0});
             sheet().show_formulas = true;
         }, "A1", {"=SUM(A2:A4)"}},
        {"a hidden formula on a protected sheet", [&] {
             // Showing formulas gives way to protection: a hidden formula on a protected sheet
             // prints its value.
             const auto hidden = style([](Style& s) { s.protection.hidden = true; });
             sheet().set_cell(0, 0, {Value::number(6), formula("SUM(A2:A4)"), hidden});
             sheet().show_formulas = true;
             sheet().protection = orlith_model::features::SheetProtection{};
         }, "A1", {"6"}},
        {"zeros hidden", [&] {
             put("A1", Value::number(0));
             // The cell's value decides, not its text: 0.0001 prints as "0" and stays, while the
             // true zero in A1 goes.
             put_styled("A2", Value::number(0.0001), [](Style& s) { s.num_fmt = NumFmt("0"); });
             sheet().show_zeros = false;
         }, "A1:A2", {"0"}},
        {"a data bar hiding the value", [&] {
             put("A1", Value::number(0));
             put("A2", Value::number(10));
             add("A1:A2", hidden_bar, 1);
         }, "A2", {}},
        {"wrapped and rotated 45 degrees: the first line", [&] {
             put_styled("A1", Value::from("one\r\ntwo"), [](Style& s) {
                 s.align.wrap = true;
                 s.align.rotation = 45;
             });
         }, "A1", {"one"}},
        {"wrapped and rotated 90 degrees: broken at the height", [&] {
             put_styled("A1", Value::from("aaa bbb"), [](Style& s) {
                 s.font.size = 10;
                 s.align.wrap = true;
                 s.align.rotation = 90;
             });
             // Turned text runs along the height, so the height sets where lines break; the width
             // of 150 points would hold the whole text.
             col_width(0, 200);
             row_height(0, 40);  // 27 points inside the pads; the text is 36.14 wide
         }, "A1", {"aaa", "bbb"}},
        {"wrapped at the width", [&] {
             put_styled("A1", Value::from("aaa bbb"), [](Style& s) {
                 s.font.size = 10;
                 s.align.wrap = true;
             });
             col_width(0, 40);
         }, "A1", {"aaa", "bbb"}},
    };
    for (const Case& c : cases) {
        reset();
        c.setup();
        const Printed printed = print(c.cells);
        EXPECT_EQ(printed.texts(), c.texts) << c.name;
    }

    reset();
    put("A1", Value::number(0));
    put("A2", Value::number(10));
    add("A1:A2", hidden_bar, 1);
    EXPECT_TRUE(print("A2").filled);
}

// A1 is 48 × 15 points at scale 1: text starts 1.5 in from either side.
TEST_F(PrintText, HorizontalPlaces) {
    // The widths are Helvetica's at 11 points: 0.556 × 11 = 6.116 for a digit, an a or a b. An
    // indent is 6.75 points, so two move the text by 13.5. Centred text goes by the whole width of
    // 48, with neither pad nor indent.
    struct Case {
        const char* name;
        Value value;
        HAlign align;
        std::uint8_t indent;
        float x;
    } cases[] = {
        {"General number right", Value::number(5), HAlign::General, 0, 48 - 1.5f - 6.116f},
        {"General TRUE centred", Value::boolean(true), HAlign::General, 0, (48 - 29.942f) / 2},
        {"General #N/A centred", Value::error(orlith_core::value::CellError::NA), HAlign::General, 0,
         (48 - 24.453f) / 2},
        {"General text left", Value::from("ab"), HAlign::General, 0, 1.5f},
        {"Left with two indents", Value::from("ab"), HAlign::Left, 2, 1.5f + 13.5f},
        {"Right with an indent", Value::from("ab"), HAlign::Right, 1, 48 - 1.5f - 6.75f - 12.232f},
        {"Center ignores pad and indent", Value::from("ab"), HAlign::Center, 3, (48 - 12.232f) / 2},
        {"Distributed centred", Value::from("ab"), HAlign::Distributed, 0, (48 - 12.232f) / 2},
        {"Fill once, left", Value::from("ab"), HAlign::Fill, 0, 1.5f},
        {"Justify left", Value::from("ab"), HAlign::Justify, 0, 1.5f},
    };
    for (const Case& c : cases) {
        reset();
        put_styled("A1", c.value, [&](Style& s) {
            s.align.h = c.align;
            s.align.indent = c.indent;
        });
        const Printed printed = print("A1");
        ASSERT_EQ(printed.runs.size(), 1u) << c.name;
        EXPECT_NEAR(printed.runs[0].x, c.x, NEAR) << c.name;
        // The text stands at the cell's bottom whatever its side: 15 - 1.5 - 2.42 = 11.08.
        EXPECT_NEAR(printed.runs[0].baseline, 15 - 1.5f - 0.22f * 11, NEAR) << c.name;
    }
}

// General takes a text's side from its first strong letter: a right-to-left one
// starts the text from the right, as Right alignment does.
TEST_F(PrintText, GeneralAlignsRightToLeftTextRight) {
    // Digits and spaces are not strong letters, so the case starting with 12 goes by the Hebrew
    // after it, while the one starting with Total stays on the left.
    struct Case {
        const char* text;
        HAlign as;
    } cases[] = {
        {"אני", HAlign::Right},
        {"مرحبا", HAlign::Right},
        {"12 ש״ח", HAlign::Right},
        {"Total סה״כ", HAlign::Left},
        {"ab", HAlign::Left},
    };
    // Each text is printed as General and again with the alignment it should equal, so no width of
    // these letters has to be known. A page without runs gives -1.
    const auto x_of = [&](const char* text, HAlign align) {
        reset();
        put_styled("A1", Value::from(text), [&](Style& s) { s.align.h = align; });
        const Printed printed = print("A1");
        return printed.runs.empty() ? -1.0f : printed.runs[0].x;
    };
    for (const Case& c : cases) EXPECT_NEAR(x_of(c.text, HAlign::General), x_of(c.text, c.as), NEAR) << c.text;
    // Without this check the loop would also pass if nothing printed or both alignments put the
    // text in one place.
    EXPECT_GT(x_of("אני", HAlign::Right), x_of("אני", HAlign::Left) + 1);
}

// Two wrapped lines at 11 points in a row 30 points high.
TEST_F(PrintText, VerticalPlaces) {
    // Lines are 1.2 × 11 = 13.2 points apart. From the top the first baseline is 1.5 + 0.8 × 11 =
    // 10.3; from the bottom the last is 30 - 1.5 - 0.22 × 11 = 26.08. Centred, the midpoint of the
    // two baselines is 18.63, which is 3.63 below the middle of the row. Justify places these
    // lines as Center does.
    struct Case {
        VAlign align;
        float first, second;
    } cases[] = {
        {VAlign::Top, 10.3f, 23.5f},
        {VAlign::Center, 12.03f, 25.23f},
        {VAlign::Justify, 12.03f, 25.23f},
        {VAlign::Bottom, 12.88f, 26.08f},
    };
    for (const Case& c : cases) {
        reset();
        put_styled("A1", Value::from("a\nb"), [&](Style& s) {
            s.align.v = c.align;
            s.align.wrap = true;
        });
        row_height(0, 40);
        const Printed printed = print("A1");
        ASSERT_EQ(printed.runs.size(), 2u);
        EXPECT_NEAR(printed.runs[0].baseline, c.first, NEAR) << static_cast<int>(c.align);
        EXPECT_NEAR(printed.runs[1].baseline, c.second, NEAR) << static_cast<int>(c.align);
    }

    // Lines wholly below the cell are left out.
    reset();
    // The row is 15 points high. Line b has its baseline at 23.5 but begins at 14.7, just inside
    // the cell, so it is drawn; c begins at 27.9 and is not.
    put_styled("A1", Value::from("a\nb\nc\nd"), [](Style& s) {
        s.align.v = VAlign::Top;
        s.align.wrap = true;
    });
    EXPECT_EQ(print("A1").texts(), (std::vector<std::string>{"a", "b"}));
}

// "Hello " seven times is about 197 points wide: it needs more than three columns.
TEST_F(PrintText, OverflowAndClipping) {
    std::string long_text;
    for (int i = 0; i < 7; ++i) long_text += "Hello ";
    const Value text = Value::from(long_text);
    // clip is the rectangle the text may show in, in points from A1's corner, and it grows by
    // whole columns. The last case has 500 columns and 50,000 letters, so neither limits it: 416
    // more columns are 19,968 points, and a 417th would pass 20,000.
    struct Case {
        const char* name;
        std::function<void()> setup;
        const char* cells;
        Clip clip;
    } cases[] = {
        {"left-aligned, stops at D1's value", [&] {
             put("A1", text);
             put("D1", Value::number(1));
         }, "A1:F1", {0, 0, 144, 15}},
        {"right-aligned in C1, over B1 and A1", [&] {
             put_styled("C1", text, [](Style& s) { s.align.h = HAlign::Right; });
             put("D1", Value::number(1));
         }, "A1:F1", {0, 0, 144, 15}},
        {"centred in C1, both ways", [&] {
             // C1's middle is at 120 points, so the text would reach from about 22 to 218. On the
             // left that takes in A1; on the right it would enter E1, whose value holds it at 192.
             put_styled("C1", text, [](Style& s) { s.align.h = HAlign::Center; });
             put("E1", Value::number(1));
         }, "A1:F1", {0, 0, 192, 15}},
        {"cut at the block's edge", [&] { put("A1", text); }, "A1:B1", {0, 0, 96, 15}},
        {"a spilled value stops it", [&] {
             // The array spilled from B1 covers B1:B2. B2 is given no value of its own, but the
             // spilled one is enough to stop the text from A2.
             put("A2", text);
             sheet().spill_ranges.make_mut().set(
                 at("B1"),
                 orlith_core::Shared(orlith_core::value::Array::column({Value::number(1), Value::number(2)})));
         }, "A1:F2", {0, 15, 48, 15}},
        {"a merged neighbour stops it", [&] {
             put("A1", text);
             // No value is put in C1 or D1, so the merge alone stops the text after two columns.
             sheet().merges.push_back(area("C1:D1"));
         }, "A1:F1", {0, 0, 96, 15}},
        {"a number never overflows", [&] {
             put_styled("A1", Value::number(123456789), [](Style& s) { s.num_fmt = NumFmt("0"); });
         }, "A1:C1", {0, 0, 48, 15}},
        {"merged text keeps to its range", [&] {
             put("A1", text);
             sheet().merges.push_back(area("A1:B2"));
         }, "A1:F2", {0, 0, 96, 30}},
        {"wrapped text keeps to its cell", [&] {
             put_styled("A1", text, [](Style& s) { s.align.wrap = true; });
         }, "A1:C1", {0, 0, 48, 15}},
        {"an empty row: at most 20,000 points", [&] { put("A1", Value::from(std::string(50'000, 'x'))); },
         "A1:SF1", {0, 0, 48 + 416 * 48, 15}},
    };
    for (const Case& c : cases) {
        reset();
        c.setup();
        const Printed printed = print(c.cells);
        ASSERT_FALSE(printed.clips.empty()) << c.name;  // the first is the text's cell, neighbours follow
        const Clip& got = printed.clips[0];
        EXPECT_NEAR(got.x, c.clip.x, NEAR) << c.name;
        EXPECT_NEAR(got.y, c.clip.y, NEAR) << c.name;
        EXPECT_NEAR(got.w, c.clip.w, NEAR) << c.name;
        EXPECT_NEAR(got.h, c.clip.h, NEAR) << c.name;
    }
}

TEST_F(PrintText, CentredAcrossEmptyNeighbours) {
    const auto across = style([](Style& s) { s.align.h = HAlign::CenterAcross; });
    put("B1", Value::from("ab"));
    set_style("B1", across);
    set_style("C1", across);
    set_style("D1", across);
    const Printed printed = print("A1:F1");
    ASSERT_EQ(printed.runs.size(), 1u);
    // E1 is empty too but lacks the alignment, so the span is B1:D1: 144 points from x 48, with
    // the text at 113.884.
    EXPECT_NEAR(printed.runs[0].x, 48 + (144 - 12.232f) / 2, NEAR);
    EXPECT_NEAR(printed.clips[0].x, 48, NEAR);
    EXPECT_NEAR(printed.clips[0].w, 144, NEAR);

    // A value in D1 ends the span at C1.
    put("D1", Value::number(1));
    EXPECT_NEAR(read(draw("A1:F1")).runs[0].x, 48 + (96 - 12.232f) / 2, NEAR);
}

TEST_F(PrintText, PrintSizes) {
    // Shrinking scales by free width over text width; in 4 pixels, or 3 points, the pads leave
    // nothing free and the floor of 1 holds. The limit of 409 applies without shrinking. The page
    // scale multiplies the size: 11 × 0.5 = 5.5.
    struct Case {
        const char* name;
        float font_size;
        bool shrink;
        float col_pixels;
        float scale;
        float size;
    } cases[] = {
        // "aaaa" is 22.24 points at 10; 11.12 points are free in a column of 14.12.
        {"shrunk to half", 10, true, 14.12f / 0.75f, 1, 5},
        {"shrunk, never below 1", 10, true, 4, 1, 1},
        {"not shrunk when it fits", 10, true, 64, 1, 10},
        {"500 points print at 409", 500, false, 64, 1, 409},
        {"scaled", 11, false, 64, 0.5f, 5.5f},
    };
    for (const Case& c : cases) {
        reset();
        put_styled("A1", Value::from("aaaa"), [&](Style& s) {
            s.font.size = c.font_size;
            s.align.shrink = c.shrink;
        });
        col_width(0, c.col_pixels);
        row_height(0, 600);
        const Printed printed = print("A1", c.scale);
        ASSERT_EQ(printed.runs.size(), 1u) << c.name;
        EXPECT_NEAR(printed.runs[0].size, c.size, 0.01f) << c.name;
    }
}

// "ab" at 10 points, left-aligned: 11.12 wide from x 1.5, on the baseline 11.3.
TEST_F(PrintText, UnderlineAndStrikeThrough) {
    // Measured from the baseline, the underline is 1.2 points below, a second one 2.4 below and
    // the strike 3 above. rule_ys follows the drawing order, underlines before the strike. The
    // accounting kinds print like the plain ones and reach no further than the text.
    struct Case {
        Underline underline;
        bool strike;
        std::vector<float> rule_ys;
    } cases[] = {
        {Underline::None, false, {}},
        {Underline::Single, false, {12.5f}},
        {Underline::SingleAccounting, false, {12.5f}},
        {Underline::Double, false, {12.5f, 13.7f}},
        {Underline::DoubleAccounting, true, {12.5f, 13.7f, 8.3f}},
        {Underline::None, true, {8.3f}},
    };
    for (const Case& c : cases) {
        reset();
        put_styled("A1", Value::from("ab"), [&](Style& s) {
            s.font.size = 10;
            s.font.underline = c.underline;
            s.font.strike = c.strike;
            s.font.color = Color::Rgb(0xFF0000);
        });
        const Printed printed = print("A1");
        ASSERT_EQ(printed.rules.size(), c.rule_ys.size()) << static_cast<int>(c.underline);
        for (std::size_t i = 0; i < c.rule_ys.size(); ++i) {
            const Rule& r = printed.rules[i];
            EXPECT_NEAR(r.y1, c.rule_ys[i], NEAR);
            EXPECT_NEAR(r.y2, c.rule_ys[i], NEAR);
            EXPECT_NEAR(r.x1, 1.5f, NEAR);
            EXPECT_NEAR(r.x2, 12.62f, NEAR);
            EXPECT_NEAR(r.width, 0.6f, NEAR);
        }
    }
    // Draws what the loop's last case left in A1, the strike alone. RG sets PDF's stroking colour,
    // so the line takes the red of the font; the empty dash array makes it solid.
    EXPECT_NE(draw("A1").find("1 0 0 RG\n0.6 w [] 0 d\n"), std::string::npos);
}

// "aaa bbb" (or "ab") at 10 points in A1 made 30 points high.
TEST_F(PrintText, RotatedText) {
    // turn is the sine of the angle, -0.5 for -30. Upward text starts at the bottom pad, 30 - 1.5
    // = 28.5, and downward text at 1.5 + 0.8 × 10 = 9.5 from the top. Lines are 12 points apart:
    // at 90 the second goes from 9.5 to 21.5, at -90 from 13.5 back to 1.5. At 45 the start shifts
    // by 8 × 0.707 = 5.657.
    struct Case {
        const char* name;
        std::int16_t rotation;
        bool wrap;
        std::vector<float> xs;
        float baseline;
        float turn;
    } cases[] = {
        {"90 wrapped: lines to the right", 90, true, {9.5f, 21.5f}, 28.5f, 1},
        {"-90 wrapped: lines to the left", -90, true, {13.5f, 1.5f}, 9.5f, -1},
        {"45", 45, false, {1.5f + 5.657f}, 28.5f, 0.707f},
        {"-30", -30, false, {1.5f}, 9.5f, -0.5f},
        {"past 90 reads as 90", 120, false, {9.5f}, 28.5f, 1},
    };
    for (const Case& c : cases) {
        reset();
        put_styled("A1", Value::from(c.wrap ? "aaa bbb" : "ab"), [&](Style& s) {
            s.font.size = 10;
            s.align.rotation = c.rotation;
            s.align.wrap = c.wrap;
            s.font.underline = Underline::Single;
        });
        col_width(0, 200);
        row_height(0, 40);
        const Printed printed = print("A1");
        ASSERT_EQ(printed.runs.size(), c.xs.size()) << c.name;
        for (std::size_t i = 0; i < c.xs.size(); ++i) {
            EXPECT_NEAR(printed.runs[i].x, c.xs[i], NEAR) << c.name;
            EXPECT_NEAR(printed.runs[i].baseline, c.baseline, NEAR) << c.name;
            EXPECT_NEAR(printed.runs[i].turn, c.turn, NEAR) << c.name;
        }
        // Turned text gets no underline, although the style asks for one.
        EXPECT_TRUE(printed.rules.empty()) << c.name;
    }
}

TEST_F(PrintText, StackedLettersCentredOneUnderAnother) {
    put_styled("A1", Value::from("abc"), [](Style& s) {
        s.font.size = 10;
        // 255 is not an angle here: it stacks upright letters in one column.
        s.align.rotation = 255;
    });
    row_height(0, 60);
    const Printed printed = print("A1");
    ASSERT_EQ(printed.texts(), (std::vector<std::string>{"a", "b", "c"}));
    // Each letter is centred by its own width: (48 - 5.56) / 2 = 21.22 for a and b, (48 - 5) / 2 =
    // 21.5 for the narrower c. Baselines start at 1.5 + 8 and are 12 points apart.
    const float xs[] = {21.22f, 21.22f, 21.5f};
    const float baselines[] = {9.5f, 21.5f, 33.5f};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NEAR(printed.runs[i].x, xs[i], NEAR);
        EXPECT_NEAR(printed.runs[i].baseline, baselines[i], NEAR);
    }

    // A row of 15 points: the second letter's baseline lies less than a line below the bottom, the third's more.
    row_height(0, 20);
    EXPECT_EQ(print("A1").texts(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(PrintText, Colours) {
    Style green_font;
    green_font.font.color = Color::Rgb(0x00FF00);
    Style bold;
    bold.font.bold = true;
    // The conditional font colour comes first, then the colour in the number format's section,
    // then the cell's font colour, then black. -5 takes the second section, whose [Green] is the
    // darker 0 0.502 0, not the 0 1 0 of 0x00FF00. [Color10] prints black even over a red font: it
    // does not fall through to the font colour.
    struct Case {
        const char* name;
        const char* code;
        double value;
        Color font;
        std::optional<Style> conditional;
        const char* color;
    } cases[] = {
        {"a [Red] section", "[Red]0", 5, Color::Auto(), std::nullopt, "1 0 0"},
        {"the section used", "[Blue]0;[Green]0", -5, Color::Auto(), std::nullopt, "0 0.502 0"},
        {"cyan", "[Cyan]0", 5, Color::Rgb(0xFF0000), std::nullopt, "0 1 1"},
        {"a numbered colour prints black", "[Color10]0", 5, Color::Rgb(0xFF0000), std::nullopt, "0 0 0"},
        {"the font colour", "0", 5, Color::Rgb(0x0000FF), std::nullopt, "0 0 1"},
        {"automatic is black", "General", 5, Color::Auto(), std::nullopt, "0 0 0"},
        {"a conditional font colour wins", "[Red]0", 5, Color::Auto(), green_font, "0 1 0"},
        {"a conditional look without one does not", "[Red]0", 5, Color::Auto(), bold, "1 0 0"},
    };
    for (const Case& c : cases) {
        reset();
        put_styled("A1", Value::number(c.value), [&](Style& s) {
            s.num_fmt = NumFmt(c.code);
            s.font.color = c.font;
        });
        if (c.conditional)
            add("A1", CfRule::Expression{"=TRUE", orlith_engine::testing::rule_style(*c.conditional)}, 1);
        const Printed printed = print("A1");
        ASSERT_EQ(printed.runs.size(), 1u) << c.name;
        EXPECT_EQ(printed.runs[0].color, c.color) << c.name;
    }
}

// "bold red big": a bold run, a red underlined one and one of 20 points in Times, over a
// cell of 10 points.
TEST_F(PrintText, RunsPrintInTheirFontsSizesAndColours) {
    using orlith_model::features::TextRun;
    using orlith_pdf::Family;
    // Lengths 5, 4 and 3 cover the twelve characters, spaces included. What a run leaves unset
    // comes from the cell: the first two keep its 10 points, and the red one also its Helvetica
    // and regular weight.
    std::vector<TextRun> runs(3);
    runs[0].length = 5;
    runs[0].bold = true;
    runs[1].length = 4;
    runs[1].color = Color::Rgb(0xFF0000);
    runs[1].underline = Underline::Single;
    runs[2].length = 3;
    runs[2].size = 20;
    runs[2].font = "Times New Roman";
    const auto resource = [](Family family, bool bold) {
        return "/F" + std::to_string(orlith_pdf::Font(family, bold, false).index() + 1);
    };
    // A column of 60 points has 57 free. "bold red " takes 41.12 and "big" at 20 points 25.56,
    // together 66.68, so with wrapping big moves to the next line and the space after red is
    // dropped. On one line the baseline goes by the largest size: 15 - 1.5 - 0.22 × 20 = 9.1.
    struct Case {
        const char* name;
        bool wrap;
        std::vector<std::string> texts;
        std::vector<float> baselines;
    } cases[] = {
        // At the bottom, where a plain text of 20 points would stand.
        {"on one line", false, {"bold ", "red ", "big"}, {9.1f, 9.1f, 9.1f}},
        // From the top, lines of 10 and 20 points: the second's top is 1.2 × 10 below the
        // first's, its baseline 0.8 × 20 below that.
        {"wrapped", true, {"bold ", "red", "big"}, {9.5f, 9.5f, 29.5f}},
    };
    for (const Case& c : cases) {
        reset();
        const Value text = Value::from("bold red big");
        put_styled("A1", text, [&](Style& s) {
            s.font.size = 10;
            s.align.wrap = c.wrap;
            s.align.v = c.wrap ? VAlign::Top : VAlign::Bottom;
        });
        auto rich = std::make_shared<orlith_model::features::RichTexts>();
        // The runs are stored under the text of the same Value the cell was given, and they go
        // into the book after reset(), which would have dropped them.
        rich->add(text.as_text(), runs);
        book.rich_texts = rich;
        col_width(0, 60 / 0.75f);
        row_height(0, c.wrap ? 60 / 0.75f : 20);
        const Printed printed = print("A1");
        ASSERT_EQ(printed.texts(), c.texts) << c.name;
        const auto& r = printed.runs;
        EXPECT_EQ(r[0].font, resource(Family::Helvetica, true)) << c.name;
        EXPECT_EQ(r[1].font, resource(Family::Helvetica, false)) << c.name;
        EXPECT_EQ(r[2].font, resource(Family::Times, false)) << c.name;
        EXPECT_EQ(r[0].color, "0 0 0") << c.name;
        EXPECT_EQ(r[1].color, "1 0 0") << c.name;
        EXPECT_EQ(r[2].size, 20) << c.name;
        // The second run starts where the first ends, measured in the first one's bold face and
        // with its trailing space.
        EXPECT_NEAR(r[1].x - r[0].x, orlith_pdf::text_width(orlith_pdf::Font(Family::Helvetica, true, false), "bold ", 10),
                    0.01f)
            << c.name;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(r[i].baseline, c.baselines[i], 0.01f) << c.name << i;
        ASSERT_EQ(printed.rules.size(), 1u) << "the red run's underline, " << c.name;
        EXPECT_NEAR(printed.rules[0].x1, r[1].x, 0.01f) << c.name;
    }
}

TEST_F(PrintText, HiddenColumnsPrintNothing) {
    put("B1", Value::from("a long text that would overflow"));
    sheet().cols.make_mut()[1].hidden = true;
    // No operators at all: the text neither shows nor spreads from its hidden column into C1 and
    // D1.
    EXPECT_EQ(draw("A1:D1"), "");
}

// A page read back by poppler: the text sits where the operators put it.
TEST(PrintTextOracle, PdftotextFindsTextAtTheMarginAndPad) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "pdftotext is not installed (scripts/setup installs it)";
    auto book = orlith_model::workbook::Workbook::make();
    book.sheet_mut(0)->set_value(0, 0, Value::from("Hello"));
    book.sheet_mut(0)->set_value(1, 1, Value::number(42));
    const auto block = orlith_pages::Block::make(book, 0, {0, 4}, {0, 4}, 72, 72, 1, orlith_engine::shown_cells());
    orlith_pdf::PdfDoc doc;
    orlith_pdf::Page& page = doc.add_page(612, 792);
    orlith_pages::draw_block(page, *block, false, nullptr);
    // finish() is called on the document as an rvalue, so neither doc nor page is used after this
    // line.
    const std::vector<std::uint8_t> bytes = std::move(doc).finish();

    const auto folder = std::filesystem::temp_directory_path();
    // The process id keeps test processes that run at the same time from sharing a file.
    const std::string stem = (folder / ("orlith_print_text_" + std::to_string(::getpid()))).string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before pdftotext opens it.
    std::ofstream(stem + ".pdf", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<std::streamsize>(bytes.size()));
    ASSERT_EQ(std::system(("pdftotext -bbox " + stem + ".pdf " + stem + ".html").c_str()), 0);
    std::ifstream html(stem + ".html");
    std::stringstream text;
    text << html.rdbuf();
    std::filesystem::remove(stem + ".pdf");
    std::filesystem::remove(stem + ".html");

    auto x_min = [&](std::string_view word) {
        const std::string all = text.str();
        // The word's text stands just before its closing tag, so searching back from there finds
        // the xMin of that same word; 6 is the length of the attribute's name, equals sign and
        // opening quote. stod stops at the closing quote. A word not found gives -1, which fails
        // the checks below.
        const std::size_t end = all.find(">" + std::string(word) + "</word>");
        if (end == std::string::npos) return -1.0;
        const std::size_t start = all.rfind("xMin=\"", end);
        return std::stod(all.substr(start + 6));
    };
    EXPECT_NEAR(x_min("Hello"), 72 + 1.5, 0.5);
    // 42 right-aligned in B2: its right edge 1.5 in from the column's, at 168.
    EXPECT_NEAR(x_min("42"), 168 - 1.5 - 12.232, 0.5);
}

}  // namespace
