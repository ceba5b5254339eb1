#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "book_fixtures.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/resolve.h"

// A chart from another program whose series fill is a shade of a theme accent draws in
// that shade, not the plain accent.
namespace {

using namespace orlith_xlsx::testing;
using orlith_chart::Prim;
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
    const std::string drawing =
        R"(<xdr:wsDr xmlns:xdr="urn:xdr" xmlns:a="urn:a" xmlns:r="urn:r" xmlns:c="urn:c"><xdr:oneCellAnchor>)"
        R"(<xdr:from><xdr:col>2</xdr:col><xdr:colOff>0</xdr:colOff><xdr:row>0</xdr:row><xdr:rowOff>0</xdr:rowOff>)"
        R"(</xdr:from><xdr:ext cx="3810000" cy="2857500"/><xdr:graphicFrame><a:graphic><a:graphicData )"
        R"(uri="http://schemas.openxmlformats.org/drawingml/2006/chart"><c:chart r:id="rC"/></a:graphicData>)"
        R"(</a:graphic></xdr:graphicFrame><xdr:clientData/></xdr:oneCellAnchor></xdr:wsDr>)";
    return package_of({
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})},
        {"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rS"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels({rel("rS", "worksheet", "s.xml"), rel("rT", "theme", "theme/theme1.xml")})},
        {"xl/theme/theme1.xml", THEME},
        {"xl/s.xml", worksheet(R"(<sheetData><row r="1"><c r="A1"><v>1</v></c></row><row r="2"><c r="A2"><v>2</v></c>)"
                               R"(</row><row r="3"><c r="A3"><v>3</v></c></row></sheetData><drawing r:id="rD"/>)")},
        {"xl/_rels/s.xml.rels", rels({rel("rD", "drawing", "drawings/drawing1.xml")})},
        {"xl/drawings/drawing1.xml", drawing},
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

}  // namespace
