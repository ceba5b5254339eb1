// A document in five scripts read back by other programs: poppler gives every
// character back and lists the subsets, qpdf finds no fault. Skips when a font or
// program is missing (scripts/setup installs them).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "chosen_font_files.h"
#include "orlith_pdf/doc.h"
#include "run_tool.h"

using namespace orlith_pdf;
using namespace orlith_pdf_test;

namespace {

// Prints one line in each of five scripts, saves the document to a temporary file and runs
// command-line PDF tools over it. The fixture makes the file anew for each test and removes it
// afterwards. The order of LINES sets the baselines, 92, 112 and so on to 172, on which the pixel
// check relies.
constexpr const char* LINES[] = {
    "Příliš žluťoučký kůň úpěl",
    "Съешь же ещё этих мягких французских булок",
    "日本語のテキストです",
    "中文文本测试",
    "한국어 텍스트",
};

class EmbedOracle : public ::testing::Test {
protected:
    void SetUp() override {
        const ChosenFontFiles files({CARLITO, NOTO_CJK});
        if (!files.all_present()) GTEST_SKIP() << "Carlito or Noto Sans CJK is missing (scripts/setup installs them)";
        const FaceTable faces(files);
        PdfDoc doc;
        // The document holds only a pointer, so the table has to live until finish has run.
        doc.faces = &faces;
        Page& page = doc.add_page(612, 792);
        float y = 72;
        for (const char* line : LINES) page.text_rotated(Font(), {}, line, 72, y += 20, 12, 0);
        const std::vector<std::uint8_t> bytes = std::move(doc).finish();
        path_ = (std::filesystem::temp_directory_path() / ("orlith_embed_" + std::to_string(getpid()) + ".pdf")).string();
        // The unnamed stream closes at the end of this statement, so the bytes are written out
        // before a tool opens the path.
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when path_ is still empty.
        if (!path_.empty()) std::filesystem::remove(path_);
    }

    std::string path_;
};

TEST_F(EmbedOracle, PdftotextGivesEveryCharacterBack) {
    SKIP_WITHOUT("pdftotext");
    const std::string text = command_output("pdftotext -layout '" + path_ + "' - 2>&1");
    for (const char* line : LINES) EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
}

TEST_F(EmbedOracle, PdffontsListsEmbeddedSubsetsWithUnicodeMaps) {
    SKIP_WITHOUT("pdffonts");
    std::istringstream out(command_output("pdffonts '" + path_ + "' 2>&1"));
    std::vector<std::string> rows;
    for (std::string line; std::getline(out, line);) {
        // A subset's name is six letters, a plus sign and the font's name, so a plus at column 6
        // picks out those rows and drops the heading.
        if (line.find('+') == 6) rows.push_back(line);
    }
    ASSERT_EQ(rows.size(), 2u) << out.str();
    struct Expected {
        const char* name;
        const char* type;
    };
    // The two blanks after 0C make the type end there, so a longer type name that starts the same
    // way does not match.
    for (const Expected e : {Expected{"+Carlito ", "CID TrueType"}, Expected{"+NotoSansCJKjp-Regular", "CID Type 0C  "}}) {
        const auto row = std::find_if(rows.begin(), rows.end(),
                                      [&](const std::string& r) { return r.find(e.name) != std::string::npos; });
        ASSERT_NE(row, rows.end()) << e.name << "\n" << out.str();
        EXPECT_NE(row->find(e.type), std::string::npos) << *row;
        EXPECT_NE(row->find("Identity-H       yes yes yes"), std::string::npos) << *row;
    }
}

// Each line's band of the page holds dark pixels: the codes select real glyphs.
TEST_F(EmbedOracle, PdftoppmDrawsEveryLine) {
    SKIP_WITHOUT("pdftoppm");
    // A grey map at one pixel a point: "P5\n612 792\n255\n", then the rows.
    const std::string image = command_output("pdftoppm -gray -r 72 '" + path_ + "' 2>/dev/null");
    std::istringstream header(image);
    std::string magic;
    std::size_t width = 0, height = 0, depth = 0;
    header >> magic >> width >> height >> depth;
    // After reading 255 the stream stands on the newline that ends the header; one byte further is
    // the first pixel, at 14 + 1 = 15.
    const std::size_t start = static_cast<std::size_t>(header.tellg()) + 1;
    ASSERT_EQ(magic, "P5");
    ASSERT_EQ(image.size(), start + width * height);
    for (std::size_t line = 0; line < std::size(LINES); ++line) {
        const std::size_t baseline = 92 + 20 * line;
        std::size_t dark = 0;
        // Ten rows up to the baseline, 83 to 92 for the first line and 103 to 112 for the next, so
        // no row counts for two lines.
        for (std::size_t y = baseline - 9; y <= baseline; ++y)
            for (std::size_t x = 0; x < width; ++x) dark += static_cast<unsigned char>(image[start + y * width + x]) < 128;
        EXPECT_GT(dark, 100u) << LINES[line];
    }
}

TEST_F(EmbedOracle, QpdfFindsNoFaultOrWarning) {
    SKIP_WITHOUT("qpdf");
    expect_qpdf_passes(path_);
}

}  // namespace
