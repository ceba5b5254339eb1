// Documents checked by other programs: qpdf finds no fault, poppler reads the pages,
// Info, fonts and images back, and the width tables agree with the metrics of
// Debian's URW fonts, the standard fonts' metric twins. Each check skips when its
// program or file is missing (scripts/setup installs them). Set ORLITH_KEEP_PDF to a
// folder to keep the documents there for a look.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "chosen_font_files.h"
#include "run_tool.h"
#include "orlith_pdf/doc.h"

using namespace orlith_pdf;
using orlith_test::command_output;

namespace {

// Two pages with text in all twelve fonts, every kind of shape, a clip and two
// pictures; without system faces "中" prints as "?".
std::vector<std::uint8_t> sample_document() {
    // The document only points to the face table. Being static, both objects are made once and
    // outlive it, in this order because the table is built over the file set.
    static const orlith_pdf_test::ChosenFontFiles no_files({});
    static const FaceTable no_faces(no_files);
    PdfDoc doc;
    doc.faces = &no_faces;
    doc.info.title = "Café";
    doc.info.author = "Ann (Sales)";
    Page& first = doc.add_page(612, 792);
    for (unsigned i = 0; i < Font::COUNT; ++i) {
        // Takes the font index apart again: four styles to a family, bit 0 for bold, bit 1 for
        // italic, so 5 is bold Times and 11 is Courier with both.
        const Font font(Family(i / 4), (i & 1) != 0, (i & 2) != 0);
        first.text_rotated(font, {0, 0, 128}, "a(b)\\ é € 中 " + std::string(font.base_name()), 72, 72 + 20.0f * float(i),
                           12, 0);
    }
    constexpr float DASH[] = {3, 2};
    constexpr Point ZIGZAG[] = {{72, 400}, {100, 380}, {130, 420}};
    first.save();
    // The clip spans x 50 to 350 and y 350 to 550 and lasts until the restore; without that
    // restore the turned text at x 500 would be cut away.
    first.clip_rect(50, 350, 300, 200);
    first.fill_rect({255, 0, 0}, 72, 450, 100, 50);
    first.rect_stroke({0, 0, 0}, 72, 450, 100, 50, 0.5f);
    first.stroke_line_dashed({0, 128, 0}, DASH, 72, 520, 300, 520, 1);
    first.polyline(ZIGZAG, {0, 0, 255}, {}, 2);
    first.polygon(ZIGZAG, Rgb{255, 255, 0}, Stroke{{0, 0, 0}, 1});
    first.circle(Rgb{0, 200, 200}, Stroke{{0, 0, 0}, 1}, 250, 450, 30);
    first.restore();
    first.text_rotated(Font(), {}, "down the page", 500, 100, 14, std::numbers::pi_v<float> / 2);

    Page& second = doc.add_page(300, 400);
    std::vector<std::uint8_t> gradient(64 * 32 * 4);
    for (std::size_t i = 0; i < 64 * 32; ++i) {
        // Red grows by 4 a column up to 252 and green by 8 a row up to 248, so both fit a byte.
        // Alpha is 255 in the left 32 columns and 128 in the others, which is why this picture
        // needs a soft mask.
        gradient[4 * i] = std::uint8_t(i % 64 * 4);
        gradient[4 * i + 1] = std::uint8_t(i / 64 * 8);
        gradient[4 * i + 2] = 100;
        gradient[4 * i + 3] = std::uint8_t(i % 64 < 32 ? 255 : 128);
    }
    second.image_rgba(gradient, 64, 32, 20, 20, 128, 64);
    std::vector<std::uint8_t> opaque(gradient);
    // Index 3 and every fourth byte after it is an alpha value; with all of them at 255 the
    // picture is written without a mask.
    for (std::size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    second.image_rgba(opaque, 64, 32, 20, 120, 128, 64);
    second.save();  // left open: finishing closes it
    return std::move(doc).finish();
}

// Writes the two documents once for the whole suite and shares their paths through static members.
// The tests only read the files, so their order does not matter.
class PdfOracle : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        const char* keep = std::getenv("ORLITH_KEEP_PDF");
        const auto dir = keep ? std::filesystem::path(keep)
                              : std::filesystem::temp_directory_path() / ("orlith_pdf_oracle_" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        sample_ = (dir / "sample.pdf").string();
        blank_ = (dir / "blank.pdf").string();
        const auto write = [](const std::string& path, const std::vector<std::uint8_t>& bytes) {
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        };
        write(sample_, sample_document());
        write(blank_, PdfDoc().finish());
    }
    static void TearDownTestSuite() {
        // The whole folder goes, so this is left out for a folder named by the caller, which may
        // hold other files.
        if (std::getenv("ORLITH_KEEP_PDF") == nullptr)
            std::filesystem::remove_all(std::filesystem::path(sample_).parent_path());
    }

    static inline std::string sample_, blank_;
};

TEST_F(PdfOracle, QpdfFindsNoFaultOrWarning) {
    SKIP_WITHOUT("qpdf");
    for (const std::string& file : {sample_, blank_}) {
        // The echo puts qpdf's exit status into the captured text, where it can be checked along
        // with the messages; qpdf ends with 3 when there are only warnings.
        const std::string out = command_output("qpdf --check '" + file + "' 2>&1; echo \"exit $?\"");
        EXPECT_NE(out.find("No syntax or stream encoding errors found"), std::string::npos) << out;
        EXPECT_EQ(out.find("WARNING"), std::string::npos) << out;
        EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    }
}

// pdfinfo's "Key:   value" lines.
std::map<std::string, std::string> pdfinfo(const std::string& file) {
    // Given a page range, pdfinfo prints a size line for each page instead of one for the
    // document, hence keys with a page number in them.
    std::istringstream out(command_output("pdfinfo -f 1 -l 2 '" + file + "' 2>&1"));
    std::map<std::string, std::string> fields;
    for (std::string line; std::getline(out, line);) {
        const std::size_t colon = line.find(':');
        // Without a colon, npos + 1 wraps to 0 and the search starts at the beginning of the line;
        // the test of colon that follows then drops the line.
        const std::size_t value = line.find_first_not_of(' ', colon + 1);
        if (colon != std::string::npos && value != std::string::npos) fields[line.substr(0, colon)] = line.substr(value);
    }
    return fields;
}

TEST_F(PdfOracle, PdfinfoReadsPagesSizesAndInfo) {
    SKIP_WITHOUT("pdfinfo");
    auto fields = pdfinfo(sample_);
    EXPECT_EQ(fields["Title"], "Café");
    EXPECT_EQ(fields["Author"], "Ann (Sales)");
    EXPECT_EQ(fields["Creator"], "Plenara Zarara");
    EXPECT_EQ(fields["Producer"], "Plenara Zarara PDF");
    EXPECT_EQ(fields["Pages"], "2");
    EXPECT_EQ(fields["Page    1 size"], "612 x 792 pts (letter)");
    EXPECT_EQ(fields["Page    2 size"], "300 x 400 pts");
    EXPECT_EQ(fields["PDF version"], "1.7");
    fields = pdfinfo(blank_);
    EXPECT_EQ(fields["Pages"], "1");
    // Looks the key up without inserting it, as [] would.
    EXPECT_EQ(fields.count("Title"), 0u);
}

TEST_F(PdfOracle, PdffontsListsTheTwelveStandardFontsUnembeddedInWinAnsi) {
    SKIP_WITHOUT("pdffonts");
    std::istringstream out(command_output("pdffonts '" + sample_ + "' 2>&1"));
    std::map<std::string, std::string> rows;  // font name → the rest of its row
    for (std::string line; std::getline(out, line);) {
        const std::string name = line.substr(0, line.find(' '));
        // Leaves out the heading and the row of dashes under it.
        if (!name.empty() && name != "name" && name[0] != '-') rows[name] = line;
    }
    ASSERT_EQ(rows.size(), Font::COUNT) << out.str();
    for (unsigned i = 0; i < Font::COUNT; ++i) {
        const std::string name(Font(Family(i / 4), (i & 1) != 0, (i & 2) != 0).base_name());
        ASSERT_TRUE(rows.count(name)) << name;
        std::istringstream columns(rows[name].substr(name.size()));
        std::string type1, type2, encoding, embedded;
        // The type "Type 1" takes two words, so the encoding is the third word after the name and
        // the embedding flag the fourth.
        columns >> type1 >> type2 >> encoding >> embedded;
        EXPECT_EQ(type1 + " " + type2, "Type 1") << rows[name];
        EXPECT_EQ(encoding, "WinAnsi") << rows[name];
        EXPECT_EQ(embedded, "no") << rows[name];
    }
}

TEST_F(PdfOracle, PdfimagesListsEachPictureAndTheSoftMask) {
    SKIP_WITHOUT("pdfimages");
    std::istringstream out(command_output("pdfimages -list '" + sample_ + "' 2>&1"));
    std::vector<std::string> rows;  // page, type, width, height, colour
    for (std::string line; std::getline(out, line);) {
        std::istringstream columns(line);
        std::string page, num, type, width, height, color;
        // The heading fails by its page column, which is not a number, and the row of dashes by
        // having too few words.
        if (columns >> page >> num >> type >> width >> height >> color && page == "2")
            rows.push_back(type + " " + width + "x" + height + " " + color);
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"image 64x32 rgb", "smask 64x32 gray", "image 64x32 rgb"})) << out.str();
}

// The advance widths of an AFM file by glyph name, with the names of codes 32 to 126
// in WinAnsiEncoding (the file's own encoding but for quotesingle and grave).
std::vector<int> afm_widths(const std::string& path) {
    std::ifstream in(path);
    std::map<std::string, int> by_name;
    std::map<int, std::string> name_of_code;
    for (std::string line; std::getline(in, line);) {
        int code = 0, width = 0;
        char name[64];
        // Matches lines such as "C 32 ; WX 278 ; N space ;". A glyph without a code has -1 there
        // and is kept by name only. The limit of 63 leaves room in name for the closing NUL.
        if (std::sscanf(line.c_str(), "C %d ; WX %d ; N %63s", &code, &width, name) == 3) {
            by_name[name] = width;
            if (code >= 32 && code <= 126) name_of_code[code] = name;
        }
    }
    // In the AFM file's encoding 39 and 96 are the curly quotes, so both codes are given their
    // WinAnsiEncoding names before the widths are looked up by name.
    name_of_code[39] = "quotesingle";
    name_of_code[96] = "grave";
    std::vector<int> widths;
    // The result has 95 entries, code 32 first. A glyph the file lacks becomes -1, so it shows as
    // a difference in its own place instead of shifting the rest.
    for (int code = 32; code <= 126; ++code) widths.push_back(by_name.count(name_of_code[code]) ? by_name[name_of_code[code]] : -1);
    return widths;
}

TEST(PdfWidths, AgreeWithTheMetricTwinsOfTheStandardFonts) {
    struct Case {
        Font font;
        const char* afm;
    };
    static constexpr Case CASES[] = {
        {Font(Family::Helvetica, false, false), "NimbusSans-Regular.afm"},
        {Font(Family::Helvetica, true, false), "NimbusSans-Bold.afm"},
        {Font(Family::Times, false, false), "NimbusRoman-Regular.afm"},
        {Font(Family::Times, true, false), "NimbusRoman-Bold.afm"},
    };
    const std::string folder = "/usr/share/fonts/type1/urw-base35/";
    // Looks for all four files before measuring, so a partly installed set skips the test instead
    // of failing it.
    for (const Case& c : CASES)
        if (!std::filesystem::exists(folder + c.afm)) GTEST_SKIP() << folder << c.afm << " is not installed (fonts-urw-base35)";
    for (const Case& c : CASES) {
        const std::vector<int> expected = afm_widths(folder + c.afm);
        std::vector<int> widths;
        // AFM widths are thousandths of the font size, so a size of 1000 gives the same whole
        // numbers and the cast to int loses nothing. The loop ends with ch at 127, which still
        // fits a signed char.
        for (char ch = 32; ch <= 126; ++ch) widths.push_back(int(text_width(c.font, std::string(1, ch), 1000)));
        EXPECT_EQ(widths, expected) << c.font.base_name();
    }
}

}  // namespace
