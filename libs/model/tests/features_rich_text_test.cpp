#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/features/rich_text.h"
#include "orlith_model/features/rich_text_lines.h"

// Runs become lines of pieces, each in its run's font over the cell's.
namespace {

using orlith_model::features::lay_out_runs;
using orlith_model::features::run_font;
using orlith_model::features::TextLine;
using orlith_model::features::TextRun;
using orlith_model::style::Color;
using orlith_model::style::Font;

// Every character is as wide as its font is large.
float measure(std::string_view text, const Font& font) { return static_cast<float>(text.size()) * font.size; }

// Each line as "[text|run|x]" pieces.
std::string drawn(std::string_view text, const std::vector<TextLine>& lines) {
    std::string out;
    for (const TextLine& line : lines) {
        if (!out.empty()) out += " / ";
        for (const auto& p : line.pieces)
            out += "[" + std::string(text.substr(p.begin, p.end - p.begin)) + "|" + std::to_string(p.run) + "|" +
                   std::to_string(static_cast<int>(p.x)) + "]";
    }
    return out;
}

TextRun run(std::uint32_t length, std::optional<float> size = std::nullopt) {
    TextRun r;
    r.length = length;
    r.size = size;
    return r;
}

}  // namespace

TEST(RichTextRuns, RunFontsFallBackToTheCellsFont) {
    Font cell;
    cell.name = "Calibri";
    cell.size = 11;
    cell.bold = true;
    cell.strike = true;
    TextRun plain = run(1);
    TextRun italic = run(1);
    italic.bold = false;
    italic.italic = true;
    TextRun red = run(1, 14);
    red.font = "Arial";
    red.color = Color::Rgb(0xFF0000);
    TextRun no_size = run(1, 0);

    EXPECT_EQ(run_font(plain, cell), cell);
    const Font i = run_font(italic, cell);
    EXPECT_FALSE(i.bold);
    EXPECT_TRUE(i.italic);
    EXPECT_EQ(i.name.view(), "Calibri");
    const Font r = run_font(red, cell);
    EXPECT_TRUE(r.bold);
    EXPECT_EQ(r.size, 14);
    EXPECT_EQ(r.name.view(), "Arial");
    EXPECT_EQ(r.color, Color::Rgb(0xFF0000));
    EXPECT_TRUE(r.strike) << "the cell's strike-through";
    TextRun plain_line = run(1);
    plain_line.strike = false;
    plain_line.underline = orlith_model::style::Underline::Double;
    EXPECT_FALSE(run_font(plain_line, cell).strike);
    EXPECT_EQ(run_font(plain_line, cell).underline, orlith_model::style::Underline::Double);
    EXPECT_EQ(run_font(no_size, cell).size, 11) << "a size of 0 is none";
}

TEST(RichTextRuns, LinesOfPieces) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<TextRun> runs;
        float wrap;
        std::string lines;
        std::vector<float> sizes;  // of each line
    };
    const Case cases[] = {
        {"one piece a run", "bold italic red", {run(5), run(7), run(3, 20)}, 0,
         "[bold |0|0][italic |1|50][red|2|120]", {20}},
        {"a prefix of the text", "bold it", {run(5), run(7), run(3, 20)}, 0, "[bold |0|0][it|1|50]", {10}},
        {"line feeds", "ab\r\ncd\n", {run(3), run(5, 20)}, 0, "[ab|0|0] / [cd|1|0] / ", {10, 20, 20}},
        {"wrapped between words", "aa bb cc dd", {run(4), run(7)}, 55, "[aa b|0|0][b|1|40] / [cc dd|1|0]",
         {10, 10}},
        {"a larger run wraps sooner", "aa bb cc", {run(3), run(5, 20)}, 65, "[aa|0|0] / [bb|1|0] / [cc|1|0]",
         {10, 20, 20}},
        {"a long word cut between characters", "abcdefg hi", {run(10)}, 30,
         "[abc|0|0] / [def|0|0] / [g|0|0] / [hi|0|0]", {10, 10, 10, 10}},
        {"blanks where a line breaks go", "ab    cd", {run(8)}, 30, "[ab|0|0] / [cd|0|0]", {10, 10}},
    };
    Font cell;
    cell.size = 10;
    for (const Case& c : cases) {
        std::vector<Font> fonts;
        for (const TextRun& r : c.runs) fonts.push_back(run_font(r, cell));
        const auto lines = lay_out_runs(c.text, c.runs, fonts, c.wrap, measure);
        EXPECT_EQ(drawn(c.text, lines), c.lines) << c.name;
        std::vector<float> sizes;
        for (const TextLine& line : lines) sizes.push_back(line.size);
        EXPECT_EQ(sizes, c.sizes) << c.name;
    }
}

TEST(RichTextRuns, OnlyTextShownAsItIsShowsItsRuns) {
    orlith_model::features::RichTexts table;
    const orlith_core::value::Value text = orlith_core::value::Value::from("ab");
    const orlith_core::value::Value hebrew = orlith_core::value::Value::from("\xD7\x90\xD7\x91");
    table.add(text.as_text(), {run(2)});
    table.add(hebrew.as_text(), {run(4)});
    EXPECT_NE(table.find_shown(text, "ab"), nullptr);
    EXPECT_EQ(table.find_shown(text, "pre ab"), nullptr) << "through a format's text section";
    EXPECT_EQ(table.find_shown(orlith_core::value::Value::from("ab"), "ab"), nullptr) << "an equal text typed again";
    EXPECT_EQ(table.find_shown(hebrew, hebrew.as_text().view()), nullptr) << "right-to-left";
}
