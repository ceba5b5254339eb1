/*
 * Checks what text a cell paints, in which font and colour, and how far it may spread. The tests
 * fill a workbook, paint a pane and inspect the shapes that come out, mostly through only_text,
 * which expects a single text. Table-driven tests put in a fresh workbook before each case, then
 * run its setup, since styles are interned in the workbook that uses them. Expected widths are
 * measured with the same fonts or derived from the fixture's column width, row height and scale,
 * so they are not tied to fixed pixels.
 */
#include <functional>
#include <string>

#include "orlith_model/features/rich_text.h"
#include "orlith_model/store/cell.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/cell_family.h"
#include "pane_fixture.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::style::Color;
using orlith_model::style::HAlign;
using orlith_model::style::NumFmt;
using orlith_model::style::Style;
using orlith_ui::gui::Rgba;
using orlith_ui::gui::Shape;
namespace shape = orlith_ui::gui::shape;

class CellText : public PaneTest {
public:
    void style(std::uint32_t row, std::uint32_t col, const Style& s) {
        // The cell stores what intern returns for this workbook, so a style must be set again
        // after the book is replaced.
        sheet().set_style(row, col, book.styles.intern(s));
    }
    // The one text painted (of those starting with `start`), with its clip.
    std::pair<shape::Text, orlith_ui::gui::Rect> only_text(const std::vector<Shape>& shapes,
                                                           std::string_view start = "") {
        std::vector<std::pair<shape::Text, orlith_ui::gui::Rect>> found;
        for (const auto& s : shapes)
            if (const auto* t = std::get_if<shape::Text>(&s.kind); t && t->text.starts_with(start))
                found.emplace_back(*t, s.clip);
        // EXPECT rather than ASSERT, because ASSERT needs a function that returns void. The empty
        // pair below keeps a failed search from indexing an empty vector.
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? std::pair<shape::Text, orlith_ui::gui::Rect>{} : found[0];
    }
};

Style aligned(HAlign h) {
    Style s;
    s.align.h = h;
    return s;
}

Style formatted(const char* code) {
    Style s;
    s.num_fmt = NumFmt(code);
    return s;
}

TEST_F(CellText, TextsAreChosenAndFittedByTheirRules) {
    struct Case {
        const char* name;
        std::function<void(CellText&)> setup;
        std::string text;
    };
    // As many characters as digits fit, less the padding.
    const auto digits = [](float room) { return static_cast<std::size_t>(room / width_of("0")); };
    // The decimals stay between 1 and 4, so wherever the number is cut, rounding leaves the kept
    // digits alone and the expected text is a plain prefix.
    const std::string plain = "1.23412341234";  // no digit rounds up
    const Case cases[] = {
        {"General fits the column", [](CellText& t) { t.sheet().set_value(0, 0, Value::number(1.23412341234)); },
         plain.substr(0, digits(COL - 4))},
        {"General in a narrow column",
         [](CellText& t) {
             // Too narrow for the number in any form, so marks take its place, and only one fits.
             t.sheet().cols.make_mut()[0].size = 12;
             t.sheet().set_value(0, 0, Value::number(123456789));
         },
         "#"},
        {"formatted number too wide",
         [](CellText& t) {
             t.style(0, 0, formatted("0.000000"));
             // The format asks for 1234567.000000, which is too wide. A fixed format may not drop
             // decimals as General does, so marks fill the room left after padding.
             t.sheet().set_value(0, 0, Value::number(1234567));
         },
         std::string(digits(COL - 5 * SCALE), '#')},
        {"zeros hidden, text zero shown",
         [](CellText& t) {
             t.sheet().show_zeros = false;
             // A1 holds a number and A2 a text. Since exactly one text may be painted, the case
             // proves both that the number is hidden and that the text is not.
             t.sheet().set_value(0, 0, Value::number(0));
             t.sheet().set_value(1, 0, Value::from("0"));
         },
         "0"},
        {"formulas shown",
         [](CellText& t) {
             orlith_model::cell::Cell cell;
             cell.value = Value::number(6);
             // The formula is stored without its equals sign, in English names and separators; the
             // sign is added for display.
             cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("SUM(A2:A4)"));
             t.sheet().set_cell(0, 0, cell);
             t.sheet().show_formulas = true;
         },
         "=SUM(A2:A4)"},
        {"formulas shown in Spanish",
         [](CellText& t) {
             // The language is global state, which the loop sets back to English after the case.
             // Display alone is translated: SUM becomes SUMA, the comma a semicolon and 1.5
             // becomes 1,5.
             orlith_ui::i18n::set_current(orlith_ui::i18n::Language::Spanish);
             orlith_model::cell::Cell cell;
             cell.value = Value::number(6);
             cell.formula = orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("SUM(A2:A4,1.5)"));
             t.sheet().set_cell(0, 0, cell);
             t.sheet().show_formulas = true;
         },
         "=SUMA(A2:A4;1,5)"},
        {"first line only", [](CellText& t) { t.sheet().set_value(0, 0, Value::from("first\r\nsecond")); }, "first"},
    };
    for (const Case& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        // Headings would paint texts of their own and break the search for a single one.
        sheet().show_headings = false;
        c.setup(*this);
        EXPECT_EQ(only_text(paint()).first.text, c.text) << c.name;
        orlith_ui::i18n::set_current(orlith_ui::i18n::Language::English);
    }
}

TEST_F(CellText, ShrinkToFitLowersTheFontInsteadOfMarks) {
    Style s = formatted("0.000000");
    s.align.shrink = true;
    style(0, 0, s);
    sheet().set_value(0, 0, Value::number(1234567));
    auto [text, clip] = only_text(paint());
    EXPECT_EQ(text.text, "1234567.000000");
    // 11 points are 11 * 96 / 72, about 14.67 pixels before scaling, which is the size the text
    // would have unshrunk.
    EXPECT_LT(text.font.size, 11 * 96.f / 72 * SCALE);
    EXPECT_LE(orlith_ui::gui::TextLayout(text.font).size(text.text, 0).x, COL - 5 * SCALE);
}

TEST_F(CellText, PlainTextRunsIntoEmptyNeighbours) {
    const std::string long_text = "a long piece of text here";
    // The cases below rest on this width: more than two columns and less than three with padding.
    // From A1 the text therefore needs B and C but not D.
    ASSERT_GT(width_of(long_text), 2 * COL);
    ASSERT_LT(width_of(long_text), 3 * COL - 5 * SCALE);
    struct Case {
        const char* name;
        std::function<void(CellText&)> setup;
        std::uint32_t col;  // of the text
        float clip_left, clip_right;
    };
    // Clips are in column widths from the left edge. Text right-aligned in D ends at 4 and reaches
    // back to 1; centred in C, around 2.5, it needs part of both B and D and so is clipped from 1
    // to 4.
    const Case cases[] = {
        {"left over B and C", [](CellText&) {}, 0, 0, 3 * COL},
        {"stops before a value", [](CellText& t) { t.sheet().set_value(0, 2, Value::from("x")); }, 0, 0, 2 * COL},
        {"right-aligned runs left", [](CellText& t) { t.style(0, 3, aligned(HAlign::Right)); }, 3, COL, 4 * COL},
        {"centred runs both ways", [](CellText& t) { t.style(0, 2, aligned(HAlign::Center)); }, 2, COL, 4 * COL},
        {"merged never overflows",
         [](CellText& t) { t.sheet().merges.push_back(*RangeRef::parse("A1:A2")); }, 0, 0, COL},
        {"a neighbour in a merge stops it",
         [](CellText& t) { t.sheet().merges.push_back(*RangeRef::parse("C1:C2")); }, 0, 0, 2 * COL},
    };
    for (const Case& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        sheet().set_value(0, c.col, Value::from(long_text));
        // Setup runs after the text is in place, and adds the neighbour, alignment or merge that
        // changes the clip.
        c.setup(*this);
        // Searching by the long text skips the neighbour's "x", which is painted too.
        auto [text, clip] = only_text(paint(0, 3, 0, 5), long_text);
        EXPECT_FLOAT_EQ(clip.min.x, c.clip_left) << c.name;
        EXPECT_FLOAT_EQ(clip.max.x, c.clip_right) << c.name;
    }
}

// A frame must not format and lay out megabytes no one can see: only the part of a
// long text that can show reaches the painter, taken from where the alignment shows it.
TEST_F(CellText, ALongTextPaintsOnlyThePartThatCanShow) {
    std::string middle;
    // Each round adds 10 bytes, about 2 MB in all. The literal is split because a hex escape takes
    // every hex digit that follows, and would swallow the letters a to f.
    for (int i = 0; i < 200'000; ++i) middle += "\xC3\xA9" "abcdefgh";  // a two-byte character first, so cuts meet one
    const std::string long_text = "HEAD" + middle + "TAIL";
    Style wrapped;
    wrapped.align.wrap = true;
    const struct {
        const char* name;
        Style style;
        bool head, tail;  // which end of the text shows
    } cases[] = {
        {"left: the start", aligned(HAlign::Left), true, false},
        {"general: the start", Style{}, true, false},
        {"right: the end", aligned(HAlign::Right), false, true},
        {"centred: the middle", aligned(HAlign::Center), false, false},
        {"wrapped: the first lines", wrapped, true, false},
    };
    for (const auto& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        sheet().set_value(0, 1, Value::from(long_text));
        style(0, 1, c.style);
        auto [text, clip] = only_text(paint(0, 3, 0, 5));
        // The upper bound is far below the 2 MB stored, and the lower one guards against cutting
        // so hard that part of the view stays empty.
        EXPECT_LT(text.text.size(), 256u * 1024) << c.name;
        EXPECT_GT(text.text.size(), 1024u) << c.name << ": the view is still covered";
        EXPECT_EQ(text.text.starts_with("HEAD"), c.head) << c.name;
        EXPECT_EQ(text.text.ends_with("TAIL"), c.tail) << c.name;
        // Finding the painted text whole inside the original also rules out added marks such as an
        // ellipsis.
        EXPECT_NE(long_text.find(text.text), std::string::npos) << c.name << ": a piece of the text, cut between characters";
        // A UTF-8 continuation byte has 10 as its top two bits, so masking with 0xC0 gives 0x80.
        // One at the front would mean a character had lost its first byte.
        EXPECT_NE(static_cast<unsigned char>(text.text.front()) & 0xC0, 0x80) << c.name;
        // 0xC3 is the first byte of the two-byte character; at the end it would have lost its
        // second.
        EXPECT_NE(static_cast<unsigned char>(text.text.back()), 0xC3) << c.name;
    }
}

TEST_F(CellText, OverflowCoversTheGridlinesItCrosses) {
    sheet().set_value(0, 0, Value::from("a long piece of text here"));
    auto shapes = paint(0, 0, 0, 5);
    std::vector<orlith_ui::gui::Rect> covers;
    // A white fill is what tells the covers from other rectangles.
    for (const auto& r : all<shape::Rectangle>(shapes))
        if (r.fill == Rgba::opaque(0xFFFFFF)) covers.push_back(r.rect);
    ASSERT_EQ(covers.size(), 1u);
    // The cover starts one unit before the right edge of A and stops one unit short of that of C.
    // It spans the boundaries A to B and B to C, which the text crosses, and leaves the edge where
    // the text ends.
    EXPECT_EQ(covers[0], (orlith_ui::gui::Rect{{COL - 1, 0.5f}, {3 * COL - 1, ROW - 1}}));
}

TEST_F(CellText, ColourPlacementAndTurning) {
    struct Case {
        const char* name;
        std::function<void(CellText&)> setup;
        std::function<void(const shape::Text&, const std::vector<Shape>&)> check;
    };
    const Case cases[] = {
        {"format colour beats the font colour",
         [](CellText& t) {
             Style s = formatted("[Red]0");
             // Blue as the font colour, so a red result can only come from the [Red] in the
             // format.
             s.font.color = Color::Rgb(0x0000FF);
             t.style(0, 0, s);
             t.sheet().set_value(0, 0, Value::number(5));
         },
         [](const shape::Text& text, const auto&) { EXPECT_EQ(text.color, Rgba::opaque(0xFF0000)); }},
        {"fill character repeats to the width",
         [](CellText& t) {
             // In a number format @ stands for the text, and * repeats the character after it to
             // fill the width.
             t.style(0, 0, formatted("@*-"));
             t.sheet().set_value(0, 0, Value::from("ab"));
         },
         [](const shape::Text& text, const auto&) {
             EXPECT_EQ(text.text.substr(0, 2), "ab");
             EXPECT_EQ(text.text.find_first_not_of('-', 2), std::string::npos);
             float w = width_of(text.text), dash = width_of("-");
             EXPECT_LE(w, COL - 5 * SCALE);
             // One more dash would not fit, so the fill is as long as it can be.
             EXPECT_GT(w + dash, COL - 5 * SCALE);
         }},
        {"rotation 90 with wrap wraps at the cell height",
         [](CellText& t) {
             Style s;
             s.align.rotation = 90;
             s.align.wrap = true;
             t.style(0, 0, s);
             t.sheet().set_value(0, 0, Value::from("turned words"));
         },
         [](const shape::Text& text, const auto&) {
             EXPECT_EQ(text.rotation, 90);
             // Turned by 90 degrees, the text runs along the height, so the row height less
             // padding limits a line rather than the column width.
             EXPECT_FLOAT_EQ(text.wrap_width, ROW - 5 * SCALE);
         }},
        {"underlined and struck through",
         [](CellText& t) {
             Style s;
             s.font.underline = orlith_model::style::Underline::Double;
             s.font.strike = true;
             t.style(0, 0, s);
             t.sheet().set_value(0, 0, Value::from("ab"));
             // Gridlines may be painted as lines too; without them the three counted below are the
             // two underlines and the strike.
             t.sheet().show_gridlines = false;
         },
         [](const shape::Text& text, const std::vector<Shape>& shapes) {
             auto lines = all<shape::Line>(shapes);
             ASSERT_EQ(lines.size(), 3u);
             float h = text.font.size;
             // Offsets are fractions of the font size from the top of the text. At size 20 the
             // underlines lie 16.4 and 19.4 down and the strike 11 down.
             EXPECT_FLOAT_EQ(lines[0].from.y, text.pos.y + 0.82f * h);
             EXPECT_FLOAT_EQ(lines[1].from.y, text.pos.y + 0.82f * h + 3);
             EXPECT_FLOAT_EQ(lines[2].from.y, text.pos.y + 0.55f * h);
             EXPECT_FLOAT_EQ(lines[0].to.x - lines[0].from.x, width_of("ab"));
         }},
        {"wrapped text stays in its cell and centres",
         [](CellText& t) {
             Style s = aligned(HAlign::Center);
             s.align.wrap = true;
             t.style(0, 1, s);
             t.sheet().set_value(0, 1, Value::from("several words that wrap"));
         },
         [](const shape::Text& text, const auto&) {
             EXPECT_EQ(text.align, orlith_ui::gui::TextAlign::Center);
             // For centred text the position is the middle, not the left edge: column B spans 1 to
             // 2 widths, so 1.5.
             EXPECT_FLOAT_EQ(text.pos.x, 1.5f * COL);
             EXPECT_FLOAT_EQ(text.wrap_width, COL - 5 * SCALE);
         }},
    };
    for (const Case& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        c.setup(*this);
        auto shapes = paint();
        auto [text, clip] = only_text(shapes);
        // Names the case in failures raised inside the check, which does not know it.
        SCOPED_TRACE(c.name);
        c.check(text, shapes);
    }
}

}  // namespace

// "bold red big": a bold run, a red one and one of 22 points in Times over an 11-point cell.
TEST_F(CellText, RunsPaintInTheirFontsSizesAndColours) {
    using orlith_model::features::TextRun;
    std::vector<TextRun> runs(3);
    // The run lengths 5, 4 and 3 add up to the 12 characters of the text, and the spaces belong to
    // the run before them.
    runs[0].length = 5;
    runs[0].bold = true;
    runs[1].length = 4;
    runs[1].color = Color::Rgb(0xFF0000);
    runs[2].length = 3;
    runs[2].size = 22;
    runs[2].font = "Times New Roman";
    // Pixels per point at 96 dots per inch, times the scale of the view.
    const float px = 96.0f / 72 * SCALE;
    // Families are resolved through the same lookup as the theme's, so the test does not depend on
    // which font stands in for a name.
    const auto family = [](std::string_view name, bool bold) {
        return std::string(orlith_ui::theme::cell_family(name, bold, false).name());
    };
    struct Case {
        const char* name;
        bool wrap;
        // Wrapping before "big" drops the space that ended the red run, so that piece is "red"
        // there.
        std::vector<std::string> texts;
    } cases[] = {{"one line", false, {"bold ", "red ", "big"}}, {"wrapped", true, {"bold ", "red", "big"}}};
    for (const Case& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        Style s;
        s.align.wrap = c.wrap;
        // Top alignment fixes the first line, so the second can be measured from it.
        s.align.v = orlith_model::style::VAlign::Top;
        style(0, 0, s);
        const Value text = Value::from("bold red big");
        sheet().set_value(0, 0, text);
        sheet().cols.make_mut()[0].size = 80;
        sheet().rows.make_mut()[0].size = 60;
        auto rich = std::make_shared<orlith_model::features::RichTexts>();
        // Runs are filed under the text itself, not under a cell address, so they must be added
        // with exactly the text the cell holds.
        rich->add(text.as_text(), runs);
        book.rich_texts = rich;

        const auto texts = all<shape::Text>(paint());
        ASSERT_EQ(texts.size(), 3u) << c.name;
        for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(texts[i].text, c.texts[i]) << c.name;
        const std::string cell_name(s.font.name.view());
        EXPECT_EQ(texts[0].font.family, family(cell_name, true)) << c.name;
        EXPECT_EQ(texts[1].font.family, family(cell_name, false)) << c.name;
        EXPECT_EQ(texts[2].font.family, family("Times New Roman", false)) << c.name;
        EXPECT_FLOAT_EQ(texts[0].font.size, 11 * px) << c.name;
        EXPECT_FLOAT_EQ(texts[2].font.size, 22 * px) << c.name;
        EXPECT_EQ(texts[0].color, Rgba::opaque(0x000000)) << c.name;
        EXPECT_EQ(texts[1].color, Rgba::opaque(0xFF0000)) << c.name;
        // The second piece starts where the first ends, measured in the bold font and with its
        // trailing space.
        EXPECT_NEAR(texts[1].pos.x - texts[0].pos.x, orlith_ui::gui::TextLayout(texts[0].font).size("bold ", 0).x,
                    0.01f)
            << c.name;
        if (c.wrap) {
            // The large run starts the second line, below the first's 11 points.
            EXPECT_FLOAT_EQ(texts[2].pos.x, texts[0].pos.x);
            EXPECT_NEAR(texts[2].pos.y - texts[0].pos.y, 11 * px, 0.01f);
        } else {
            // The smaller pieces stand lower, on the large one's baseline.
            EXPECT_NEAR(texts[0].pos.y - texts[2].pos.y, 11 * px * 0.8f, 0.01f);
        }
    }
}
