#include <gtest/gtest.h>

#include <string>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/xml/parse.h"

// The fills and outlines of a chart's plot area, walls, floor and whole area are read,
// kept and written back in their places, "no line" among them.
namespace {

using namespace orlith_xlsx;
using orlith_model::style::Color;

const std::string SERIES_GROUP = R"(<c:barChart><c:barDir val="col"/><c:ser><c:val><c:numRef><c:f>A1:A3</c:f>)"
                                 R"(</c:numRef></c:val></c:ser><c:axId val="1"/><c:axId val="2"/></c:barChart>)";

std::string part(const std::string& walls, const std::string& plot_shape, const std::string& chart_shape = "") {
    return R"(<c:chartSpace xmlns:c="urn:c" xmlns:a="urn:a"><c:chart>)" + walls + "<c:plotArea><c:layout/>" +
           SERIES_GROUP + "<c:catAx><c:axId val=\"1\"/></c:catAx><c:valAx><c:axId val=\"2\"/></c:valAx>" + plot_shape +
           "</c:plotArea></c:chart>" + chart_shape + "</c:chartSpace>";
}

TEST(ChartAreaLook, PlotAreaAndWallsReadKeptAndWrittenBack) {
    const std::string grey = R"(<a:solidFill><a:srgbClr val="C0C0C0"/></a:solidFill>)";
    const std::string red_line = R"(<a:ln w="19050"><a:solidFill><a:srgbClr val="FF0000"/></a:solidFill></a:ln>)";
    struct Case {
        const char* what;
        std::string walls;
        std::string plot_shape;
        std::string written;  // empty: nothing of the look is written
        std::string chart_shape = "";
    };
    const Case cases[] = {
        {"plot fill and outline", "", "<c:spPr>" + grey + red_line + "</c:spPr>",
         "</c:valAx><c:spPr>" + grey + red_line + "</c:spPr></c:plotArea>"},
        {"walls and floor in the format's order",
         "<c:floor><c:spPr>" + grey + "</c:spPr></c:floor><c:backWall><c:thickness val=\"0\"/><c:spPr>" + grey +
             "</c:spPr></c:backWall>",
         "", "<c:floor><c:spPr>" + grey + "</c:spPr></c:floor><c:backWall><c:spPr>" + grey + "</c:spPr></c:backWall><c:plotArea>"},
        {"no fill is the default", "", R"(<c:spPr><a:noFill/></c:spPr>)", ""},
        {"no line is kept", "", R"(<c:spPr><a:noFill/><a:ln><a:noFill/></a:ln></c:spPr>)",
         "</c:valAx><c:spPr><a:ln><a:noFill/></a:ln></c:spPr></c:plotArea>"},
        {"the whole chart's", "", "", "</c:chart><c:spPr>" + grey + "<a:ln><a:noFill/></a:ln></c:spPr></c:chartSpace>",
         "<c:spPr>" + grey + "<a:ln><a:noFill/></a:ln></c:spPr>"},
    };
    const auto book = orlith_model::workbook::Workbook::make();
    for (const auto& c : cases) {
        const auto root = xml::parse(part(c.walls, c.plot_shape, c.chart_shape));
        ASSERT_TRUE(root) << c.what;
        const auto chart = chart::read_chart(*root, book.theme);
        ASSERT_TRUE(chart) << c.what;
        const std::string written = chart::write_chart(book, 0, *chart);
        if (c.written.empty()) {
            EXPECT_EQ(written.find("<c:spPr><a"), std::string::npos) << c.what << ": " << written;
            EXPECT_FALSE(chart->plot_area) << c.what;
        } else {
            EXPECT_NE(written.find(c.written), std::string::npos) << c.what << ": " << written;
        }
        const auto again = chart::read_chart(*xml::parse(written), book.theme);
        ASSERT_TRUE(again) << c.what;
        EXPECT_EQ(again->plot_area, chart->plot_area) << c.what;
        EXPECT_EQ(again->back_wall, chart->back_wall) << c.what;
        EXPECT_EQ(again->floor, chart->floor) << c.what;
        EXPECT_EQ(again->chart_area, chart->chart_area) << c.what;
    }
}

TEST(ChartAreaLook, ReadValues) {
    const auto root = xml::parse(part("<c:sideWall><c:spPr><a:ln w=\"-5\"/></c:spPr></c:sideWall>",
                                      R"(<c:spPr><a:solidFill><a:srgbClr val="C0C0C0"/></a:solidFill>)"
                                      R"(<a:ln w="12700"/></c:spPr>)"));
    ASSERT_TRUE(root);
    const auto chart = chart::read_chart(*root, {});
    ASSERT_TRUE(chart && chart->plot_area);
    EXPECT_EQ(chart->plot_area->fill, Color::Rgb(0xC0C0C0));
    EXPECT_EQ(chart->plot_area->line, std::nullopt);
    EXPECT_EQ(chart->plot_area->line_width, 1.0f);
    EXPECT_FALSE(chart->side_wall);  // a negative width is no width
}

}  // namespace
