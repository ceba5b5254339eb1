// Text the standard fonts cannot show: which face prints each character, what the
// content shows, and the objects that embed the subsets.

#include <gtest/gtest.h>
#include <zlib.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>
#include <vector>

#include "chosen_font_files.h"
#include "orlith_pdf/doc.h"
#include "orlith_pdf/faces.h"
#include "pdf_file.h"

using namespace orlith_pdf;
using namespace orlith_pdf_test;

namespace {

constexpr Font HELVETICA{Family::Helvetica, false, false};
constexpr Font HELVETICA_BOLD{Family::Helvetica, true, false};
constexpr Font TIMES{Family::Times, false, false};
constexpr Font COURIER{Family::Courier, false, false};

class Embed : public ::testing::Test {
protected:
    void SetUp() override {
        if (!files_.all_present()) GTEST_SKIP() << "Carlito, DejaVu or Noto Sans CJK is missing (scripts/setup)";
    }

    // The content of a one-page document over the chosen faces, and its file.
    std::string content_of(Font font, const std::string& text) {
        PdfDoc doc;
        doc.faces = &faces_;
        doc.add_page(612, 792).text_rotated(font, {}, text, 72, 72, 10, 0);
        file_ = read_back(std::move(doc).finish());
        for (const auto& [number, object] : file_.objects) {
            if (object.find("BT\n") != std::string::npos) return object;
        }
        return "(no content)";
    }

    // The family of the face that prints `c`, or "" when none has it.
    std::string face_of(Font font, char32_t c) const {
        const std::optional<FaceGlyph> found = faces_.find(font, c);
        return found ? faces_.face(found->face)->family : "";
    }

    static inline const ChosenFontFiles files_{{CARLITO, DEJAVU_SERIF, DEJAVU_MONO, NOTO_CJK}};
    static inline const FaceTable faces_{files_};
    PdfFile file_;
};

std::string inflate(const std::string& object) {
    const std::size_t start = object.find("stream\n") + 7;
    const std::size_t end = object.rfind("\nendstream");
    std::string out(std::size_t{1} << 24, '\0');
    uLongf size = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(object.data() + start),
                   end - start) != Z_OK)
        return "(does not inflate)";
    out.resize(size);
    return out;
}

// The glyphs a font program holds; a bare CID-keyed CFF counts up to its
// highest CID, so each index is tried.
long glyph_count(const std::string& program) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return -1;
    FT_Face face = nullptr;
    long count = -1;
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(program.data()), FT_Long(program.size()), 0,
                           &face) == 0) {
        count = 0;
        for (FT_Long g = 0; g < face->num_glyphs; ++g) count += FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE) == 0;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(library);
    return count;
}

TEST_F(Embed, EachCharacterTakesTheFirstFaceOfItsChainThatHasIt) {
    struct Case {
        Font font;
        char32_t c;
        const char* family;
    };
    static constexpr Case CASES[] = {
        {HELVETICA, U'ř', "cell"},
        {HELVETICA_BOLD, U'ř', "cell"},  // no bold face chosen: the regular one
        {TIMES, U'ř', "serif"},
        {COURIER, U'ř', "mono"},
        {HELVETICA, U'Ж', "cell"},
        {TIMES, U'日', "sys-cjk-han-zh"},
        {HELVETICA, U'한', "sys-cjk-han-zh"},  // the collection's first face has Hangul too
        {HELVETICA, U'\U0001F600', ""},
    };
    for (const Case& c : CASES) EXPECT_EQ(face_of(c.font, c.c), c.family) << std::uint32_t(c.c);
}

TEST_F(Embed, ContentShowsStandardRunsAndGlyphCodesInTheirFonts) {
    struct Case {
        const char* text;
        const char* shows;  // the text operators between the matrix and ET
    };
    static constexpr Case CASES[] = {
        {"Café 5 €", "(Caf\\351 5 \\200) Tj\n"},
        {"a\tb", "(a b) Tj\n"},
        {"\xEF\xBF\xBD \xEE\x80\x80", "(? ?) Tj\n"},  // U+FFFD, private use
        {"\xF0\x9F\x98\x80 x", "(? x) Tj\n"},  // no face has it: the standard font's "?"
        // The subset's glyph ids: glyph 0, K, then c and the caron that make up č, then č.
        {"Cena 5 Kč", "(Cena 5 ) Tj\n/E1 10 Tf\n<00010004> Tj\n"},
        {"Kč\xF0\x9F\x98\x80", "<00010004> Tj\n/F1 10 Tf\n(?) Tj\n"},
    };
    for (const Case& c : CASES) {
        std::string content = content_of(HELVETICA, c.text);
        const std::size_t tm = content.find("Tm\n") + 3;
        EXPECT_EQ(content.substr(tm, content.rfind("ET\n") - tm), std::string(c.shows)) << c.text;
        const bool embeds = std::string_view(c.shows).find("/E1") != std::string_view::npos ||
                            std::string_view(c.shows).starts_with("<");
        EXPECT_EQ(file_.bytes.find("/Type0") != std::string::npos, embeds) << c.text;
    }
}

TEST_F(Embed, WidthsAreTheFacesAdvancesInWholeThousandths) {
    EXPECT_FLOAT_EQ(text_width(HELVETICA, "日本", 10, faces_), 20);
    // Each word in its own mode: the blank and "5" as Helvetica, "Kč" as Carlito.
    const float kc = text_width(HELVETICA, "Kč", 10, faces_);
    EXPECT_NE(kc, text_width(HELVETICA, "Kc", 10, faces_));
    EXPECT_FLOAT_EQ(text_width(HELVETICA, "5 Kč", 10, faces_), text_width(HELVETICA, "5 ", 10, faces_) + kc);
    std::vector<std::uint32_t> widths;
    char_widths(HELVETICA, "5 Kč", faces_, widths);
    ASSERT_EQ(widths.size(), 4u);
    EXPECT_EQ(widths[0] + widths[1], 556u + 278u);
    EXPECT_FLOAT_EQ(width_in_points(widths[2] + widths[3], 10), kc);
}

TEST_F(Embed, AFaceUsedOnTwoPagesIsEmbeddedOnceAfterTheLastPage) {
    const auto make = [] {
        PdfDoc doc;
        doc.faces = &faces_;
        doc.add_page(612, 792).text_rotated(HELVETICA, {}, "Kč", 72, 72, 10, 0);
        doc.add_page(612, 792).text_rotated(HELVETICA, {}, "ř Kč", 72, 72, 10, 0);
        return std::move(doc).finish();
    };
    const std::vector<std::uint8_t> bytes = make();
    EXPECT_EQ(bytes, make());  // the same input gives the same file
    const PdfFile file = read_back(bytes);
    // Catalog, Pages, Info, Helvetica, two pages of content and page, then the face.
    ASSERT_EQ(file.objects.size(), 4u + 4u + 5u);
    for (std::uint64_t page : {6u, 8u}) EXPECT_NE(file.objects.at(page).find("/F1 4 0 R /E1 9 0 R >>"), std::string::npos);
    const std::string& type0 = file.objects.at(9);
    EXPECT_NE(type0.find("/Subtype /Type0 /BaseFont /"), std::string::npos) << type0;
    EXPECT_NE(type0.find("+Carlito /Encoding /Identity-H /DescendantFonts [10 0 R] /ToUnicode 13 0 R"),
              std::string::npos)
        << type0;
    EXPECT_NE(file.objects.at(10).find("/CIDFontType2"), std::string::npos);
    EXPECT_NE(file.objects.at(10).find("/CIDToGIDMap /Identity"), std::string::npos);
    EXPECT_NE(file.objects.at(11).find("/Flags 4"), std::string::npos);
    EXPECT_NE(file.objects.at(11).find("/FontFile2 12 0 R"), std::string::npos);
    EXPECT_NE(inflate(file.objects.at(13)).find("3 beginbfchar\n<0001> <004B>\n<0005> <010D>\n<0006> <0159>\n"),
              std::string::npos)
        << inflate(file.objects.at(13));

    // Glyph 0, the three used, K, č and ř, and the letters and accents they are built of.
    EXPECT_EQ(glyph_count(inflate(file.objects.at(12))), 8);
}

// A CID-keyed CFF is embedded bare and shown by CID, as every reader selects its glyphs.
TEST_F(Embed, CjkPrintsInTheCffCollectionWithCidCodes) {
    content_of(TIMES, "日本");
    ASSERT_EQ(file_.objects.size(), 4u + 2u + 5u);
    EXPECT_NE(file_.objects.at(7).find("+NotoSansCJKjp-Regular /Encoding /Identity-H"), std::string::npos)
        << file_.objects.at(7);
    EXPECT_NE(file_.objects.at(8).find("/CIDFontType0"), std::string::npos);
    EXPECT_EQ(file_.objects.at(8).find("/CIDToGIDMap"), std::string::npos);
    EXPECT_NE(file_.objects.at(9).find("/FontFile3 10 0 R"), std::string::npos);
    EXPECT_NE(file_.objects.at(10).find("/Subtype /CIDFontType0C"), std::string::npos);
    EXPECT_EQ(glyph_count(inflate(file_.objects.at(10))), 3);  // glyph 0, 日 and 本
}

}  // namespace
