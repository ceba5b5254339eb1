#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "book_fixtures.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/resolve.h"
#include "../../chart/tests/select.h"

// Charts from other programs drawn as the screen and the PDF draw them: a series fill of
// a shade of a theme accent in that shade, and the settings of
// xlsxwriter_chart_settings.xlsx (slice colours, first slice, hole, axis limits, unit
// and format, gaps, logarithmic and reversed axes).
namespace {

using namespace orlith_xlsx::testing;
using orlith_chart::Prim;
using orlith_chart::testing::all;
using orlith_chart::Rgba;

class HalfSizeMeasure : public orlith_chart::Measure {
public:
    float text_width(std::string_view text, bool, float size) const override {
        return 0.5f * size * static_cast<float>(text.size());
    }
};

const std::string THEME = R"(<a:theme xmlns:a="urn:a" name="Office"><a:themeElements><a:clrScheme name="Office">)"
                          R"(<a:accent1><a:srgbClr val="4472C4"/></a:accent1></a:clrScheme></a:themeElements>)"
                          R"(</a:theme>)";

// Sheet S holds 1, 2 and 3 in A1:A3 and a column chart of them whose series fill is `fill`.
std::vector<std::uint8_t> shaded_chart_book(const std::string& fill) {
    const std::string chart =
        R"(<c:chartSpace xmlns:c="urn:c" xmlns:a="urn:a"><c:chart><c:plotArea><c:barChart><c:barDir val="col"/>)"
        R"(<c:ser><c:idx val="0"/><c:order val="0"/><c:spPr><a:solidFill>)" +
        fill +
        R"(</a:solidFill></c:spPr><c:val><c:numRef><c:f>S!$A$1:$A$3</c:f></c:numRef></c:val></c:ser>)"
        R"(<c:axId val="1"/><c:axId val="2"/></c:barChart><c:catAx><c:axId val="1"/></c:catAx><c:valAx>)"
        R"(<c:axId val="2"/></c:valAx></c:plotArea></c:chart></c:chartSpace>)";
    return package_of({
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})},
        {"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rS"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels({rel("rS", "worksheet", "s.xml"), rel("rT", "theme", "theme/theme1.xml")})},
        {"xl/theme/theme1.xml", THEME},
        {"xl/s.xml", worksheet(R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c>)"
                               R"(</row><row r="3"><c r="A3"><v>3</v></c></row></sheetData><drawing r:id="rD"/>)")},
        {"xl/_rels/s.xml.rels", rels({rel("rD", "drawing", "drawings/drawing1.xml")})},
        {"xl/drawings/drawing1.xml", chart_frame_drawing("rC")},
        {"xl/drawings/_rels/drawing1.xml.rels", rels({rel("rC", "chart", "../charts/chart1.xml")})},
        {"xl/charts/chart1.xml", chart},
    });
}

// The fills of the chart's bars as the renderer draws them on a 400 × 300 canvas.
std::vector<Rgba> bar_fills(const std::vector<std::uint8_t>& bytes) {
    const auto read = imported(bytes);
    const auto& sheet = *read.workbook.sheet(0);
    EXPECT_EQ(sheet.charts.size(), 1u);
    if (sheet.charts.empty()) return {};
    const auto& chart = sheet.charts[0];
    const auto data = orlith_chart::resolve::resolve(read.workbook, 0, chart);
    std::vector<Rgba> fills;
    for (const Prim& prim : orlith_chart::render::render(chart, data, HalfSizeMeasure{}, 400, 300)) {
        const auto* rect = std::get_if<Prim::Rect>(&prim);
        if (rect == nullptr || !rect->fill || *rect->fill == Rgba{255, 255, 255, 255}) continue;
        fills.push_back(*rect->fill);
    }
    return fills;
}

TEST(ChartShades, ASeriesFillOfAThemeShadeDrawsInThatShade) {
    struct Case {
        const char* fill;
        Rgba bars;
    };
    const Case cases[] = {
        {R"(<a:schemeClr val="accent1"/>)", {0x44, 0x72, 0xC4, 255}},
        // Three quarters of accent 1's lightness.
        {R"(<a:schemeClr val="accent1"><a:lumMod val="75000"/></a:schemeClr>)", {0x2F, 0x55, 0x97, 255}},
        {R"(<a:srgbClr val="FF0000"><a:shade val="50000"/></a:srgbClr>)", {0xBC, 0x00, 0x00, 255}},
    };
    for (const Case& c : cases) {
        const auto fills = bar_fills(shaded_chart_book(c.fill));
        ASSERT_GE(fills.size(), 3u) << c.fill;  // a bar for each value, and the legend's key
        for (const Rgba fill : fills) {
            EXPECT_EQ(fill, c.bars) << c.fill << ": " << int(fill.r) << "," << int(fill.g) << "," << int(fill.b);
        }
    }
}

std::vector<std::vector<Prim>> drawn_charts() {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/fixtures/xlsxwriter_chart_settings.xlsx", std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const auto read = orlith_xlsx::read::read_xlsx(bytes);
    EXPECT_TRUE(read);
    std::vector<std::vector<Prim>> out;
    if (!read) return out;
    for (const auto& chart : read->workbook.sheet(0)->charts) {
        const auto data = orlith_chart::resolve::resolve(read->workbook, 0, chart);
        out.push_back(orlith_chart::render::render(chart, data, HalfSizeMeasure{}, 400, 300));
    }
    return out;
}

// The value axis's tick labels, the right-aligned texts, top to bottom.
std::vector<std::string> tick_labels(const std::vector<Prim>& list) {
    std::vector<std::string> out;
    for (const auto* t : all<Prim::Text>(list)) {
        if (t->halign == 2) out.push_back(t->text);
    }
    return out;
}

TEST(ChartSettingsDrawn, SlicesTakeTheirColoursAngleAndHole) {
    const auto charts = drawn_charts();
    ASSERT_EQ(charts.size(), 4u);
    const auto pie = all<Prim::Wedge>(charts[0]);
    ASSERT_EQ(pie.size(), 4u);
    const Rgba slices[] = {{0xFF, 0, 0, 255}, {0, 0xB0, 0x50, 255}, {0, 0x70, 0xC0, 255}, {0xFF, 0xC0, 0, 255}};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(pie[i]->fill, slices[i]) << i;
    EXPECT_FLOAT_EQ(pie[0]->start, std::numbers::pi_v<float> / 2);

    const auto doughnut = all<Prim::Wedge>(charts[1]);
    ASSERT_EQ(doughnut.size(), 4u);
    EXPECT_EQ(doughnut[0]->fill, (Rgba{0x70, 0x30, 0xA0, 255}));
    EXPECT_EQ(doughnut[1]->fill, (Rgba{0, 0xB0, 0xF0, 255}));
    EXPECT_NEAR(doughnut[0]->inner / doughnut[0]->r, 0.7f, 1e-5f);
}

TEST(ChartSettingsDrawn, AxesTakeTheirLimitsUnitFormatBaseAndDirection) {
    const auto charts = drawn_charts();
    ASSERT_EQ(charts.size(), 4u);
    EXPECT_EQ(tick_labels(charts[2]), (std::vector<std::string>{"0.0", "25.0", "50.0", "75.0", "100.0"}));
    EXPECT_EQ(tick_labels(charts[3]), (std::vector<std::string>{"1", "10", "100", "1000"}));

    // The category labels run from the last on the left.
    std::vector<std::pair<float, std::string>> categories;
    for (const auto* t : all<Prim::Text>(charts[3])) {
        if (t->halign == 1 && t->valign == 0) categories.emplace_back(t->x, t->text);
    }
    std::sort(categories.begin(), categories.end());
    ASSERT_FALSE(categories.empty());
    EXPECT_EQ(categories.front().second, "7");
}

TEST(ChartSettingsDrawn, BarsTakeTheirGapAndOverlap) {
    const auto charts = drawn_charts();
    ASSERT_EQ(charts.size(), 4u);
    std::vector<const Prim::Rect*> bars;
    for (const auto* r : all<Prim::Rect>(charts[2])) {
        // The legend's keys are small squares; the bars are wider.
        if (r->fill && *r->fill != Rgba{255, 255, 255, 255} && r->w > 20) bars.push_back(r);
    }
    ASSERT_EQ(bars.size(), 6u);  // four of the first series, then two of the second
    const Prim::Rect& first = *bars[0];
    const Prim::Rect& beside = *bars[4];
    // Half a bar over the first one, and a tenth of a bar between categories.
    EXPECT_NEAR(beside.x - first.x, first.w / 2, 0.01f);
    EXPECT_NEAR(bars[1]->x - first.x, 1.6f * first.w, 0.01f);
}

}  // namespace
