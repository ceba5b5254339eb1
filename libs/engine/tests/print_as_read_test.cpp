#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/io/base64.h"
#include "orlith_engine/session.h"
#include "orlith_pdf/text.h"

// A book another program wrote (libs/xlsx/tests/round_trip/make_kept_books.py), opened with
// file.open and exported with file.exportPdf, prints what the file says.

namespace {

using namespace orlith_engine;

constexpr const char* BOOK = ORLITH_TESTS_DIR "/../../xlsx/tests/round_trip/xlsxwriter_kept_parts.xlsx";

class PrintAsRead : public ::testing::Test {
protected:
    void SetUp() override {
        const auto opened = session_.execute("file.open", {{"path", BOOK}});
        ASSERT_TRUE(opened) << opened.error().message();
    }

    // The exported document; its page contents are not compressed.
    std::string pdf() {
        const auto exported = session_.execute("file.exportPdf", {{"path", ""}});
        EXPECT_TRUE(exported) << exported.error().message();
        if (!exported) return "";
        const auto bytes = io::base64_decode((*exported)["base64"].get<std::string>());
        return bytes ? std::string(bytes->begin(), bytes->end()) : "";
    }

    Session session_;
};

// The text object that shows `text`, from its BT.
std::string text_object(const std::string& pdf, const std::string& text) {
    const auto at = pdf.find("(" + text + ") Tj");
    if (at == std::string::npos) return "(none)";
    const auto begin = pdf.rfind("BT\n", at);
    return begin == std::string::npos ? "(none)" : pdf.substr(begin, at - begin);
}

}  // namespace

// The footer "&C&KFF0000Confidential" prints red; the header "&CReport", without a
// colour, black.
TEST_F(PrintAsRead, HeaderAndFooterTextTakesTheColourItsCodesGive) {
    const std::string out = pdf();
    const std::string red = "BT\n" + orlith_pdf::rgb_op({0xFF, 0, 0}, false) + "\n";
    const std::string black = "BT\n" + orlith_pdf::rgb_op({0, 0, 0}, false) + "\n";
    EXPECT_TRUE(text_object(out, "Confidential").starts_with(red)) << text_object(out, "Confidential");
    EXPECT_TRUE(text_object(out, "Report").starts_with(black)) << text_object(out, "Report");
}

// Sheet Data's F1 is a column sparkline over 1, 4, -2, 5 in #C00000: drawn right to left
// from -5 to 10 (0.8 points a unit in its 12-point frame), its negative bar not marked,
// and its axis in black under the bars.
TEST_F(PrintAsRead, SparklinesDrawTheirGroupsSettings) {
    const std::string red = orlith_pdf::rgb_op({0xC0, 0, 0}, false) + "\n";
    const std::string drawn = red + "293.025 728.5 9 4 re f\n" + red + "304.275 726.9 9 1.6 re f\n" + red +
                              "315.525 728.5 9 3.2 re f\n" + red + "326.775 728.5 9 0.8 re f\n" +
                              orlith_pdf::rgb_op({0, 0, 0}, true) + "\n0.75 w [] 0 d 1 j\n291.9 728.5 m 336.9 728.5 l  S\n";
    const std::string out = pdf();
    const auto at = out.find(red);
    EXPECT_EQ(at == std::string::npos ? "(none)" : out.substr(at, drawn.size()), drawn);
}

// The chart's area has "no line": its white background prints without the light grey
// border a chart is otherwise framed in.
TEST_F(PrintAsRead, AChartWithNoLineHasNoBorder) {
    const std::string out = pdf();
    const std::string background = "386.4 387 360 216 re f\n";
    const auto at = out.find(background);
    ASSERT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find("386.4 387 360 216 re S", at), std::string::npos) << out.substr(at, 200);
}

// The chart's title "Sales" is bold at 16 points in the file, and prints so.
TEST_F(PrintAsRead, AChartTitlePrintsAtTheWeightAndSizeItsFileGave) {
    const std::string title = text_object(pdf(), "Sales");
    EXPECT_NE(title.find("/F" + std::to_string(orlith_pdf::Font(orlith_pdf::Family::Helvetica, true, false).index() + 1) +
                         " 16 Tf"),
              std::string::npos)
        << title;
}
