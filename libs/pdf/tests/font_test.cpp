// The standard fonts: their names, widths and the family a font name falls back to.

#include <gtest/gtest.h>

#include <string>

#include "chosen_font_files.h"
#include "orlith_pdf/faces.h"
#include "orlith_pdf/font.h"

using namespace orlith_pdf;

namespace {

// Checks the font values that need no document: index and base name, text widths, and the family
// chosen for a font name. Widths are added up in thousandths of the font size, so a size of 1000
// gives the sum of the table values as it stands. Accented letters take their width from a similar
// plain character.
constexpr Font HELVETICA{Family::Helvetica, false, false};
constexpr Font HELVETICA_BOLD_OBLIQUE{Family::Helvetica, true, true};
constexpr Font TIMES{Family::Times, false, false};
constexpr Font TIMES_BOLD{Family::Times, true, false};
constexpr Font TIMES_ITALIC{Family::Times, false, true};
constexpr Font COURIER{Family::Courier, false, false};
constexpr Font COURIER_OBLIQUE{Family::Courier, false, true};

// Bold oblique Helvetica is 0 + 2 + 1 = 3, bold Times 4 + 1 = 5 and oblique Courier 8 + 2 = 10.
TEST(PdfFont, IndexIsFourTimesFamilyPlusTwiceItalicPlusBold) {
    EXPECT_EQ(HELVETICA.index(), 0u);
    EXPECT_EQ(HELVETICA_BOLD_OBLIQUE.index(), 3u);
    EXPECT_EQ(HELVETICA_BOLD_OBLIQUE.base_name(), "Helvetica-BoldOblique");
    EXPECT_EQ(TIMES_BOLD.index(), 5u);
    EXPECT_EQ(TIMES_BOLD.base_name(), "Times-Bold");
    EXPECT_EQ(TIMES_ITALIC.base_name(), "Times-Italic");
    EXPECT_EQ(COURIER_OBLIQUE.index(), 10u);
    EXPECT_EQ(COURIER_OBLIQUE.base_name(), "Courier-Oblique");
    // A family value beyond the three known ones takes the Helvetica name and keeps its bold
    // style.
    EXPECT_EQ(Font(Family(7), true, false).base_name(), "Helvetica-Bold");
}

TEST(PdfFont, TextWidthSumsThousandthsOfAnEm) {
    struct Case {
        Font font;
        const char* text;
        float size;
        float width;
    };
    // Hello is 722 + 556 + 222 + 222 + 556 = 2278 thousandths, so 22.78 at size 10. Courier gives
    // 600 to each character, counted by code point and not by byte, so its text of three
    // characters measures 18.
    static constexpr Case CASES[] = {
        {HELVETICA, "Hello", 10, 22.78f},
        {HELVETICA, "", 10, 0},
        {HELVETICA, " '`0AWim", 1000, 278 + 191 + 333 + 556 + 667 + 944 + 222 + 833},
        {TIMES, " 'Am", 1000, 250 + 180 + 722 + 778},
        {TIMES_ITALIC, "m", 1000, 778},  // italic faces measure as upright
        {HELVETICA_BOLD_OBLIQUE, "Am", 1000, 722 + 889},
        {TIMES_BOLD, "Wm", 1000, 1000 + 833},
        {COURIER, "abcde", 10, 30},
        {COURIER_OBLIQUE, "中é—", 10, 18},
        {HELVETICA, "中", 1, 0.556f},
        {TIMES, "中", 1, 0.5f},
        {HELVETICA, "\xFF", 1, 0.556f},  // not UTF-8: one unknown character
        {HELVETICA, "—…‰™", 1, 4},
        {TIMES, "\u00A0", 1000, 250},  // no-break space as a blank
        {HELVETICA, "€", 1000, 556},   // as the digit 0
        {HELVETICA, "«", 1000, 584},   // as <
    };
    // Without system faces every character measures in the standard fonts.
    const orlith_pdf_test::ChosenFontFiles no_files({});
    const FaceTable no_faces(no_files);
    for (const Case& c : CASES) EXPECT_FLOAT_EQ(text_width(c.font, c.text, c.size, no_faces), c.width) << c.text;
}

TEST(PdfFont, AccentedLettersMeasureAsTheirBaseLetter) {
    struct Case {
        const char* accented;
        const char* plain;
    };
    static constexpr Case CASES[] = {
        {"é", "e"}, {"Ü", "U"}, {"ß", "b"}, {"Æ", "W"}, {"œ", "m"}, {"ñ", "n"}, {"Ø", "O"},
        {"÷", "+"}, {"“", "\""}, {"’", "'"}, {"Š", "S"}, {"ž", "z"}, {"¿", "?"}, {"°", "*"},
    };
    for (const Font font : {HELVETICA, TIMES_BOLD})
        for (const Case& c : CASES)
            EXPECT_EQ(text_width(font, c.accented, 1000), text_width(font, c.plain, 1000)) << c.accented;
    // An empty result means there is nothing to replace: a plain letter and an ideograph without a
    // Latin base give the same answer.
    EXPECT_EQ(metrics::fold(U'a'), std::nullopt);
    EXPECT_EQ(metrics::fold(U'中'), std::nullopt);
}

TEST(PdfFont, FamilyForAFontNameGoesByKeywords) {
    struct Case {
        const char* name;
        Family family;
    };
    // Some names hold words for two families: Sans Serif goes to Helvetica in spite of Serif, and
    // DejaVu Sans Mono to Courier in spite of Sans. Letter case does not count, and an empty name
    // gives Helvetica.
    static constexpr Case CASES[] = {
        {"Sans Serif", Family::Helvetica},
        {"Franklin Gothic Book", Family::Times},
        {"Consolas", Family::Courier},
        {"Noto Serif", Family::Times},
        {"Courier New", Family::Courier},
        {"Source Code Pro", Family::Courier},
        {"Liberation Mono", Family::Courier},
        {"DejaVu Sans Mono", Family::Courier},
        {"Times New Roman", Family::Times},
        {"GEORGIA", Family::Times},
        {"Book Antiqua", Family::Times},
        {"Calibri", Family::Helvetica},
        {"Arial", Family::Helvetica},
        {"", Family::Helvetica},
    };
    for (const Case& c : CASES) EXPECT_EQ(Font::family_for(c.name), c.family) << c.name;
}

}  // namespace
