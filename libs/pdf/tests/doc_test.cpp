// Whole documents: the file's bytes, object numbering, Info and page sizes.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "orlith_pdf/doc.h"
#include "pdf_file.h"

using namespace orlith_pdf;
using orlith_pdf_test::read_back;
using namespace std::string_literals;

namespace {

// Builds small documents in memory and compares their finished bytes with exact PDF text. All but
// the blank-document test pass the bytes through read_back and look objects up by number. Those
// numbers follow from the writing order: catalog, page tree, Info, fonts, then one page after
// another, so a change of that order moves what the tests look up.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
constexpr std::uint8_t OPAQUE_PIXEL[] = {10, 20, 30, 255};
constexpr std::uint8_t HALF_PIXEL[] = {40, 50, 60, 128};

// A file that cannot be opened gives an empty vector, not an error, so the caller asserts that
// there are bytes before it compares them.
std::vector<std::uint8_t> data_file(const char* name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/data/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PdfDoc, ADocumentWithoutPagesIsOneBlankLetterPage) {
    const std::vector<std::uint8_t> expected = data_file("blank.pdf");
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PdfDoc().finish(), expected);
}

TEST(PdfDoc, PageSizesFallBackWhenNotFiniteAndAreClamped) {
    struct Case {
        float width, height;
        const char* media_box;
    };
    // Width and height fall back separately: a value that is not finite takes the Letter measure
    // of its own axis, and a finite one is held between 3 and 14400 points. So 595.3 by infinity
    // becomes 595.3 by 792.
    static constexpr Case CASES[] = {
        {NaN, NaN, "[0 0 612 792]"},
        {20000, 1, "[0 0 14400 3]"},
        {595.3f, std::numeric_limits<float>::infinity(), "[0 0 595.3 792]"},
        {-5, 841.89f, "[0 0 3 841.89]"},
    };
    for (const Case& c : CASES) {
        PdfDoc doc;
        doc.add_page(c.width, c.height);
        const auto pdf = read_back(std::move(doc).finish());
        // Without text there is no font object, so the content stream is object 4 and the page
        // object 5.
        EXPECT_NE(pdf.objects.at(5).find(std::string("/MediaBox ") + c.media_box), std::string::npos) << c.media_box;
    }
}

std::string content_object(const std::string& content) {
    return "<< /Length " + std::to_string(content.size()) + " >>\nstream\n" + content + "endstream";
}

TEST(PdfDoc, ObjectsAreNumberedFontsFirstThenEachPagesImagesContentAndPage) {
    PdfDoc doc;
    Page& first = doc.add_page(612, 792);
    first.image_rgba(OPAQUE_PIXEL, 1, 1, 0, 0, 10, 10);
    first.image_rgba(HALF_PIXEL, 1, 1, 0, 0, 10, 10);
    first.text_rotated(Font(Family::Times, true, false), {}, "a", 0, 10, 10, 0);
    first.save();
    Page& second = doc.add_page(300, 400);
    second.image_rgba(HALF_PIXEL, 1, 1, 0, 0, 10, 10);
    second.image_rgba(OPAQUE_PIXEL, 1, 1, 0, 0, 10, 10);
    second.text_rotated(Font(), {}, "b", 0, 10, 10, 0);
    const auto pdf = read_back(std::move(doc).finish());

    // The run-length data is a count byte of 2 for three literal bytes, the pixel's 10, 20 and 30,
    // then 128 as the end mark: five bytes. The newline before endstream is not counted.
    const std::string opaque =
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
        "/Filter /RunLengthDecode /Length 5 >>\nstream\n\x02\x0A\x14\x1E\x80\nendstream";
    // The alpha of HALF_PIXEL goes to a grey image of its own, which takes the next object number:
    // 7 refers to 8, and 11 to 12.
    const auto with_mask = [](int mask) {
        return "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB /BitsPerComponent 8 "
               "/SMask " +
               std::to_string(mask) + " 0 R /Filter /RunLengthDecode /Length 5 >>\nstream\n\x02\x28\x32\x3C\x80\nendstream";
    };
    const std::string mask =
        "<< /Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray /BitsPerComponent 8 "
        "/Filter /RunLengthDecode /Length 3 >>\nstream\n\x00\x80\x80\nendstream"s;  // a NUL inside
    // Both pages name both fonts, though each shows text in one. Font objects stand in index
    // order, not in order of use: Helvetica, index 0, is /F1, and Times-Bold, index 5, is /F6.
    const std::string resources = "/Resources << /ProcSet [/PDF /Text /ImageB /ImageC] /Font << /F1 4 0 R /F6 5 0 R >>";
    // Positions given from the top are turned to count from the bottom: an image 10 points high at
    // y 0 lands at 792 - 0 - 10 = 782 on the first page and at 400 - 0 - 10 = 390 on the second.
    const std::map<std::uint64_t, std::string> expected = {
        {1, "<< /Type /Catalog /Pages 2 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R 15 0 R] /Count 2 >>"},
        {3, "<< /Producer (Plenara Zarara PDF) /Creator (Plenara Zarara) >>"},
        {4, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"},
        {5, "<< /Type /Font /Subtype /Type1 /BaseFont /Times-Bold /Encoding /WinAnsiEncoding >>"},
        {6, opaque},
        {7, with_mask(8)},
        {8, mask},
        {9, content_object("q 10 0 0 10 0 782 cm /Im1 Do Q\nq 10 0 0 10 0 782 cm /Im2 Do Q\n"
                           "BT\n0 0 0 rg\n/F6 10 Tf\n1 0 0 1 0 782 Tm\n(a) Tj\nET\nq\nQ\n")},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + resources +
                 " /XObject << /Im1 6 0 R /Im2 7 0 R >> >> /Contents 9 0 R >>"},
        {11, with_mask(12)},
        {12, mask},
        {13, opaque},
        {14, content_object("q 10 0 0 10 0 390 cm /Im1 Do Q\nq 10 0 0 10 0 390 cm /Im2 Do Q\n"
                            "BT\n0 0 0 rg\n/F1 10 Tf\n1 0 0 1 0 390 Tm\n(b) Tj\nET\n")},
        {15, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 400] " + resources +
                 " /XObject << /Im1 11 0 R /Im2 13 0 R >> >> /Contents 14 0 R >>"},
    };
    EXPECT_EQ(pdf.objects, expected);
    // /Size is the highest object number plus one, 15 + 1, and startxref holds the byte offset of
    // the table.
    EXPECT_TRUE(pdf.bytes.ends_with("trailer\n<< /Size 16 /Root 1 0 R /Info 3 0 R >>\nstartxref\n" +
                                    std::to_string(pdf.bytes.rfind("xref\n0 16\n")) + "\n%%EOF\n"));
}

// Each distinct opacity a page sets is one graphics state among its resources; a page
// that sets none names no /ExtGState.
TEST(PdfDoc, OpacitiesBecomeThePagesGraphicsStates) {
    PdfDoc doc;
    Page& page = doc.add_page(612, 792);
    page.save();
    page.set_opacity({128, 255});
    page.fill_rect({255, 0, 0}, 0, 0, 10, 10);
    page.set_opacity({255, 64});
    page.set_opacity({128, 255});
    page.restore();
    doc.add_page(612, 792).fill_rect({}, 0, 0, 1, 1);
    const auto pdf = read_back(std::move(doc).finish());
    EXPECT_EQ(pdf.objects.at(4), content_object("q\n/GS1 gs\n1 0 0 rg\n0 782 10 10 re f\n/GS2 gs\n/GS1 gs\nQ\n"));
    // /ca is the fill opacity and /CA the stroke opacity: 128 / 255 rounds to 0.502 and 64 / 255
    // to 0.251.
    EXPECT_NE(pdf.objects.at(5).find(" /ExtGState << /GS1 << /ca 0.502 /CA 1 >> /GS2 << /ca 1 /CA 0.251 >> >> >>"),
              std::string::npos)
        << pdf.objects.at(5);
    EXPECT_EQ(pdf.objects.at(7).find("ExtGState"), std::string::npos) << pdf.objects.at(7);
}

TEST(PdfDoc, InfoNamesThisProgramAndLeavesOutEmptyTexts) {
    struct Case {
        Info info;
        const char* dictionary;
    };
    // The texts are title, author and creator. An empty creator falls back to the program's name,
    // while an empty title or author drops its key. Plain ASCII stays a literal string with
    // parentheses escaped; one character beyond it turns the whole text into hexadecimal, so Café
    // is FEFF, then 0043 0061 0066 00E9.
    const Case cases[] = {
        {{"", "", ""}, "<< /Producer (Plenara Zarara PDF) /Creator (Plenara Zarara) >>"},
        {{"Q3 (draft)", "", "Book"}, "<< /Producer (Plenara Zarara PDF) /Creator (Book) /Title (Q3 \\(draft\\)) >>"},
        {{"Café", "Zoë", ""},
         "<< /Producer (Plenara Zarara PDF) /Creator (Plenara Zarara) /Title <FEFF00430061006600E9> "
         "/Author <FEFF005A006F00EB> >>"},
    };
    for (const Case& c : cases) {
        PdfDoc doc;
        doc.info = c.info;
        EXPECT_EQ(read_back(std::move(doc).finish()).objects.at(3), c.dictionary);
    }
}

}  // namespace
