// Right-to-left and joined text: the glyphs a line shows, left to right, and
// what other programs read back from the file.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "chosen_font_files.h"
#include "orlith_core/utf8.h"
#include "orlith_pdf/doc.h"
#include "orlith_pdf/faces.h"
#include "run_tool.h"

using namespace orlith_pdf;
using namespace orlith_pdf_test;

namespace {

const std::string LOHIT_DEVANAGARI = "/usr/share/fonts/truetype/lohit-devanagari/Lohit-Devanagari.ttf";

// What a line's text operators show from left to right: standard-font
// characters as themselves, embedded glyphs as "[id]".
std::string shown_with(const FaceTable& faces, std::string_view text) {
    PdfDoc doc;
    doc.faces = &faces;
    Page& page = doc.add_page(612, 792);
    page.text_rotated(Font(), {}, text, 72, 72, 10, 0);
    std::string content = page.content;
    for (std::size_t span; (span = content.find("/Span")) != std::string::npos;)
        content.erase(span, content.find("BDC\n", span) + 4 - span);
    std::string out;
    for (std::size_t at = content.find("Tm\n"); at < content.size(); ++at) {
        if (content[at] == '(') {
            for (++at; content[at] != ')'; ++at) {
                if (content[at] == '\\') ++at;
                out += content[at];
            }
        } else if (content[at] == '<' && content[at + 1] != '<') {
            for (++at; content[at] != '>'; at += 4) out += '[' + std::to_string(std::stoul(content.substr(at, 4), nullptr, 16)) + ']';
        }
    }
    return out;
}

class RtlText : public ::testing::Test {
protected:
    void SetUp() override {
        if (!files_.all_present()) GTEST_SKIP() << "DejaVu Sans is missing (scripts/setup installs it)";
    }

    std::string shown(std::string_view text) const { return shown_with(faces_, text); }

    // The same notation for characters drawn one by one in DejaVu Sans.
    std::string glyphs_of(std::string_view visual) const {
        const LoadedFace* face = faces_.face(0);
        std::string out;
        for (std::size_t pos = 0; pos < visual.size();) {
            const char32_t c = orlith_core::utf8::decode(visual, pos);
            if (c < 0x80) out += static_cast<char>(c);
            else out += '[' + std::to_string(face->glyph(c)) + ']';
        }
        return out;
    }

    static inline const ChosenFontFiles files_{{DEJAVU_SANS}};
    static inline const FaceTable faces_{files_};
};

TEST_F(RtlText, LinesShowTheirGlyphsInReadingOrderJoined) {
    struct Case {
        std::string_view text;
        std::string_view visual;  // as drawn from the left, Arabic in its presentation forms
    };
    static constexpr Case CASES[] = {
        {"אני יכול", "לוכי ינא"},
        {"Total סה״כ 120", "Total 120 כ״הס"},
        {"120 ש״ח", "ח״ש 120"},
        {"שלום (world)", "(world) םולש"},
        // Seen initial, lam-alef final ligature, meem alone in its nominal form.
        {"سلام", "\u0645\uFEFC\uFEB3"},
        {"بيت 3", "3 \uFE96\uFEF4\uFE91"},
    };
    for (const Case& c : CASES) EXPECT_EQ(shown(c.text), glyphs_of(c.visual)) << c.text;
}

TEST_F(RtlText, WidthIsTheJoinedGlyphsAdvances) {
    const LoadedFace* face = faces_.face(0);
    std::uint32_t joined = 0;
    for (char32_t c : {U'\u0645', U'\uFEFC', U'\uFEB3'}) joined += face->width(face->glyph(c));
    EXPECT_FLOAT_EQ(text_width(Font(), "سلام", 1000, faces_), static_cast<float>(joined));
}

// A page of right-to-left, mixed and joined lines written to a file for other programs.
class RtlOracle : public ::testing::Test {
protected:
    static constexpr std::string_view DEVANAGARI = "नमस्ते दुनिया";
    static constexpr std::string_view LINES[] = {"אני יכול", "סה״כ 120 ש״ח", "مرحبا بالعالم", "سلام", DEVANAGARI};

    void SetUp() override {
        if (!ChosenFontFiles({DEJAVU_SANS}).all_present())
            GTEST_SKIP() << "DejaVu Sans is missing (scripts/setup installs it)";
        PdfDoc doc;
        doc.faces = &faces_;
        // A page each: readers guess a page's main direction from all its text.
        for (std::string_view line : LINES) doc.add_page(612, 792).text_rotated(Font(), {}, line, 72, 72, 12, 0);
        const std::vector<std::uint8_t> bytes = std::move(doc).finish();
        path_ = (std::filesystem::temp_directory_path() / ("orlith_rtl_" + std::to_string(getpid()) + ".pdf")).string();
        std::ofstream(path_, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    void TearDown() override {
        if (!path_.empty()) std::filesystem::remove(path_);
    }

    static inline const ChosenFontFiles files_{{DEJAVU_SANS, LOHIT_DEVANAGARI}};
    static inline const FaceTable faces_{files_};
    std::string path_;
};

// Poppler marks the runs it reorders with embedding controls and places the
// blanks beside a number in a right-to-left line its own way: the characters
// between them must come back in the stored order.
std::string without_blanks_and_controls(std::string_view text) {
    std::string out;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t from = pos;
        const char32_t c = orlith_core::utf8::decode(text, pos);
        if (orlith_core::utf8::is_white_space(c) || (c >= 0x202A && c <= 0x202E)) continue;
        out.append(text.substr(from, pos - from));
    }
    return out;
}

TEST_F(RtlOracle, PdftotextGivesTheStoredTexts) {
    SKIP_WITHOUT("pdftotext");
    const std::string text = without_blanks_and_controls(command_output("pdftotext '" + path_ + "' - 2>&1"));
    for (std::string_view line : LINES) {
        if (line == DEVANAGARI) continue;
        EXPECT_NE(text.find(without_blanks_and_controls(line)), std::string::npos) << line << "\n" << text;
    }
}

TEST_F(RtlOracle, PdftotextGivesDevanagariBackFromItsConjuncts) {
    SKIP_WITHOUT("pdftotext");
    if (!ChosenFontFiles({LOHIT_DEVANAGARI}).all_present()) GTEST_SKIP() << LOHIT_DEVANAGARI << " is not installed";
    const std::string text = command_output("pdftotext '" + path_ + "' - 2>&1");
    EXPECT_NE(text.find(DEVANAGARI), std::string::npos) << text;
}

// HarfBuzz's own shaping program is the reference for the glyphs each line of
// one direction prints, from the left: the same ids in the same order. Blanks
// may print in the standard font, so they are left out of both.
TEST(RtlReference, LinesPrintTheGlyphsHbShapeGives) {
    SKIP_WITHOUT("hb-shape");
    const ChosenFontFiles files({DEJAVU_SANS, LOHIT_DEVANAGARI});
    if (!files.all_present()) GTEST_SKIP() << "DejaVu Sans or Lohit Devanagari is missing (scripts/setup installs them)";
    const FaceTable faces(files);
    const auto ids = [](std::string_view text, std::string_view open, char close) {
        std::vector<unsigned long> out;
        for (std::size_t at = text.find_first_of(open); at != std::string_view::npos; at = text.find_first_of(open, at)) {
            ++at;
            const std::size_t end = text.find_first_of(std::string{close, ']'}, at);
            if (end == at || end == std::string_view::npos) continue;
            out.push_back(std::stoul(std::string(text.substr(at, end - at))));
            at = end;
        }
        return out;
    };
    const struct {
        std::string_view text;
        const std::string& font;
    } lines[] = {
        {"אני יכול", DEJAVU_SANS},
        {"مرحبا بالعالم", DEJAVU_SANS},
        {"سلام", DEJAVU_SANS},
        {"نمسته", DEJAVU_SANS},
        {"नमस्ते दुनिया", LOHIT_DEVANAGARI},
    };
    for (const auto& line : lines) {
        const auto shaped = [&](std::string_view text) {
            return command_output("hb-shape --no-glyph-names --no-positions --no-clusters '" + line.font + "' '" +
                                  std::string(text) + "'");
        };
        const std::string reference = shaped(line.text);
        std::vector<unsigned long> expected = ids(reference, "[|", '|');
        const std::vector<unsigned long> blanks = ids(shaped(" "), "[|", '|');
        ASSERT_EQ(blanks.size(), 1u);
        const unsigned long blank = blanks[0];
        std::erase(expected, blank);
        std::vector<unsigned long> printed = ids(shown_with(faces, line.text), "[", ']');
        std::erase(printed, blank);
        EXPECT_FALSE(expected.empty()) << reference;
        EXPECT_EQ(printed, expected) << line.text << "\n" << reference;
    }
}

TEST_F(RtlOracle, QpdfFindsNoFaultOrWarning) {
    SKIP_WITHOUT("qpdf");
    expect_qpdf_passes(path_);
}

}  // namespace
