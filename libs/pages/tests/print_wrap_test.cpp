// Wrapping printed text into lines, and the measure charts are laid out with for PDF.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_pages/wrap.h"

namespace {

using orlith_pages::MAX_WRAPPED_LINES;
using orlith_pages::PdfMeasure;
using orlith_pages::wrap_lines;
using orlith_pdf::Family;
using orlith_pdf::Font;
using Lines = std::vector<std::string>;

constexpr Font HELVETICA{Family::Helvetica, false, false};
constexpr Font COURIER{Family::Courier, false, false};

TEST(PrintWrap, LinesOfHelveticaTen) {
    struct Case {
        const char* text;
        float width;
        Lines lines;
    } cases[] = {
        {"", 100, {""}},
        {"\n", 100, {"", ""}},
        {"a\n\nb", 100, {"a", "", "b"}},
        {"a\n", 100, {"a", ""}},
        {"a\r\nb", 100, {"a\r", "b"}},               // carriage returns stay
        {"aaa bbb", 30, {"aaa", "bbb"}},             // 36.14 wide; aaa is 16.68
        {"aaa bbb", 36.14f, {"aaa bbb"}},            // exactly as wide fits
        {"  indented", 100, {"indented"}},           // blanks starting a paragraph go
        {"a  b", 100, {"a  b"}},                     // blanks between words stay
        {"aaa  bbb", 30, {"aaa ", "bbb"}},           // a line may end in blanks
        {"WWW", 5, {"W", "W", "W"}},                 // a character wider than the width
        {"ééé", 5, {"é", "é", "é"}},                 // cut between characters, not bytes
        {"abcdefgh ij", 20, {"abc", "defg", "h ij"}},  // the rest of a cut word takes the next word
        {"ab cd\nef", 100, {"ab cd", "ef"}},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_lines(c.text, HELVETICA, 10, c.width), c.lines) << c.text;

    // Courier: 6 points a character at 10.
    EXPECT_EQ(wrap_lines("abc de fghij", COURIER, 10, 24), (Lines{"abc", "de", "fghi", "j"}));
}

// Words the standard fonts lack measure in the faces they print in, and a cut
// word's pieces as each prints alone.
TEST(PrintWrap, TextInEmbeddedFacesWrapsAsItIsDrawn) {
    const float word = orlith_pdf::text_width(HELVETICA, "žluťoučký", 10);
    EXPECT_EQ(wrap_lines("Příliš žluťoučký", HELVETICA, 10, word), (Lines{"Příliš", "žluťoučký"}));
    for (const float width : {12.0f, 20.0f, 31.0f}) {
        const Lines lines = wrap_lines("Přílišžluťoučkýkůň", HELVETICA, 10, width);
        EXPECT_GT(lines.size(), 1u);
        for (const std::string& line : lines) {
            if (orlith_core::utf8::count_chars(line) > 1) {
                EXPECT_LE(orlith_pdf::text_width(HELVETICA, line, 10), width) << line;
            }
        }
    }
}

// Joined letters and ligatures are narrower than the letters alone: a line is
// measured as it prints, shaped and in reading order.
TEST(PrintWrap, JoinedTextWrapsAsItsShapedLinePrints) {
    const std::string text = "لا سلام عليكم ورحمة الله";
    const float whole = orlith_pdf::text_width(HELVETICA, text, 10);
    EXPECT_EQ(wrap_lines(text, HELVETICA, 10, whole), (Lines{text}));
    for (const float width : {whole / 2, whole * 3 / 4}) {
        const Lines lines = wrap_lines(text, HELVETICA, 10, width);
        EXPECT_GT(lines.size(), 1u);
        for (const std::string& line : lines) EXPECT_LE(orlith_pdf::text_width(HELVETICA, line, 10), width) << line;
    }
}

TEST(PrintWrap, StopsAfterTwoThousandLines) {
    std::string words;
    for (int i = 0; i < 5'000; ++i) words += "word ";
    EXPECT_EQ(wrap_lines(words, HELVETICA, 10, 5).size(), MAX_WRAPPED_LINES + 1);
    EXPECT_EQ(wrap_lines(std::string(100'000, 'x'), HELVETICA, 10, 5).size(), MAX_WRAPPED_LINES + 1);
    EXPECT_EQ(wrap_lines(std::string(10'000, '\n'), HELVETICA, 10, 5).size(), MAX_WRAPPED_LINES + 1);
}

TEST(PrintWrap, ChartsMeasureInHelvetica) {
    const PdfMeasure pdf;
    const orlith_chart::Measure& measure = pdf;
    EXPECT_FLOAT_EQ(measure.text_width("A", true, 10), 7.22f);
    EXPECT_FLOAT_EQ(measure.text_width("A", false, 10), 6.67f);
    EXPECT_FLOAT_EQ(measure.text_width("Hello", false, 10), 22.78f);
}

}  // namespace
