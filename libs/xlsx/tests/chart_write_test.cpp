#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "../src/chart/write_parts.h"
#include "orlith_xlsx/chart/data.h"
#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/xml/parse.h"
#include "show_chart.h"

// Chart parts as written: data elements with their caches, each element of the part,
// and whole charts read back by the chart reader.
using namespace orlith_xlsx;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::LineDash;
using orlith_model::features::Series;
using orlith_model::features::Trendline;
using orlith_model::features::TrendlineKind;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;
using orlith_xlsx::testing::opt;
using orlith_xlsx::testing::show;

namespace {

// Sales: A1 1, A2 "x", A3 empty, A4 #DIV/0!, C10 5 (used range A1:C10). Big: A1 and
// Z5000 set. R&D: A1 "a<b". Blank: nothing.
Workbook data_book() {
    auto book = Workbook::make();
    Sheet& sales = *book.sheet_mut(0);
    sales.name = "Sales";
    sales.cells.set(0, 0, Cell{Value::number(1), {}, 0});
    sales.cells.set(1, 0, Cell{Value::from("x"), {}, 0});
    sales.cells.set(3, 0, Cell{Value::error(CellError::Div0), {}, 0});
    sales.cells.set(9, 2, Cell{Value::number(5), {}, 0});
    book.sheets.push_back(SheetHandle(Sheet::make("Big")));
    book.sheet_mut(1)->cells.set(0, 0, Cell{Value::number(1), {}, 0});
    book.sheet_mut(1)->cells.set(4999, 25, Cell{Value::number(2), {}, 0});
    book.sheets.push_back(SheetHandle(Sheet::make("R&D")));
    book.sheet_mut(2)->cells.set(0, 0, Cell{Value::from("a<b"), {}, 0});
    book.sheets.push_back(SheetHandle(Sheet::make("Blank")));
    return book;
}

const std::string GENERAL = "<c:formatCode>General</c:formatCode>";

std::string pt(int index, const std::string& v) {
    return "<c:pt idx=\"" + std::to_string(index) + "\"><c:v>" + v + "</c:v></c:pt>";
}
std::string count(int n) { return "<c:ptCount val=\"" + std::to_string(n) + "\"/>"; }

struct DataCase {
    bool numeric;  // num_data("val", …), else str_data("cat", …)
    std::string text;
    std::string want;
};

}  // namespace

TEST(ChartData, LiteralsAndReferencesWithTheirCaches) {
    const auto book = data_book();
    const DataCase cases[] = {
        {true, "", "<c:val><c:numLit>" + count(0) + "</c:numLit></c:val>"},
        {true, " {1,x,3} ", "<c:val><c:numLit>" + GENERAL + count(3) + pt(0, "1") + pt(2, "3") + "</c:numLit></c:val>"},
        // A val takes numbers only: its text points are gaps of a numLit.
        {true, R"({"5","n/a"})", "<c:val><c:numLit>" + GENERAL + count(2) + pt(0, "5") + "</c:numLit></c:val>"},
        {true, "{1;2.50, 1e3}", "<c:val><c:numLit>" + GENERAL + count(3) + pt(0, "1") + pt(1, "2.5") + pt(2, "1000") +
                                   "</c:numLit></c:val>"},
        {true, "{}", "<c:val><c:numLit>" + GENERAL + count(1) + "</c:numLit></c:val>"},
        {false, "{}", "<c:cat><c:strLit>" + count(1) + pt(0, "") + "</c:strLit></c:cat>"},
        {false, R"({"a,b", c})", "<c:cat><c:strLit>" + count(2) + pt(0, "a,b") + pt(1, "c") + "</c:strLit></c:cat>"},
        {false, R"({"say ""hi"""})", "<c:cat><c:strLit>" + count(1) + pt(0, "say \"hi\"") + "</c:strLit></c:cat>"},
        {false, R"({ x y ; "a" "b" ,<z>})",
         "<c:cat><c:strLit>" + count(3) + pt(0, "x y") + pt(1, "ab") + pt(2, "&lt;z&gt;") + "</c:strLit></c:cat>"},
        // Whole columns are cut to the used range before the count.
        {true, "A:A", "<c:val><c:numRef><c:f>A:A</c:f><c:numCache>" + GENERAL + count(10) + pt(0, "1") +
                          "</c:numCache></c:numRef></c:val>"},
        {true, "Big!A1:Z5000", "<c:val><c:numRef><c:f>Big!A1:Z5000</c:f></c:numRef></c:val>"},
        {true, "sales!$A$1:$A$3", "<c:val><c:numRef><c:f>sales!$A$1:$A$3</c:f><c:numCache>" + GENERAL + count(3) +
                                      pt(0, "1") + "</c:numCache></c:numRef></c:val>"},
        {false, "A1:A4", "<c:cat><c:strRef><c:f>A1:A4</c:f><c:strCache>" + count(4) + pt(0, "1") + pt(1, "x") +
                             pt(3, "#DIV/0!") + "</c:strCache></c:strRef></c:cat>"},
        {false, "'R&D'!A1", "<c:cat><c:strRef><c:f>'R&amp;D'!A1</c:f><c:strCache>" + count(1) + pt(0, "a&lt;b") +
                                "</c:strCache></c:strRef></c:cat>"},
        // A sheet without a used range keeps the whole rectangle.
        {true, "Blank!A1:B2", "<c:val><c:numRef><c:f>Blank!A1:B2</c:f><c:numCache>" + GENERAL + count(4) +
                                  "</c:numCache></c:numRef></c:val>"},
        {true, "Blank!A:A", "<c:val><c:numRef><c:f>Blank!A:A</c:f></c:numRef></c:val>"},
        {false, "Nope!A1", "<c:cat><c:strRef><c:f>Nope!A1</c:f></c:strRef></c:cat>"},
        {false, "Sales:Big!A1", "<c:cat><c:strRef><c:f>Sales:Big!A1</c:f></c:strRef></c:cat>"},
        {false, "D20:E30", "<c:cat><c:strRef><c:f>D20:E30</c:f></c:strRef></c:cat>"},
        {false, "", "<c:cat><c:strLit>" + count(0) + "</c:strLit></c:cat>"},
    };
    for (const auto& c : cases) {
        const auto got = c.numeric ? chart::num_data("val", c.text, book, 0) : chart::str_data("cat", c.text, book, 0);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(ChartData, RefValuesOnlyForOneReferenceToOneSheet) {
    const auto book = data_book();
    const struct {
        std::size_t sheet;
        std::string text;
        int want;  // the number of values, -1 for none
    } cases[] = {
        {0, "A1:C10", 30}, {0, "=$C$1:$A$2", 6}, {0, "1:2", 6},      {1, "Sales!B:B", 10},
        {0, "Blank!A1", 1}, {3, "A1", 1},        {4, "A1", -1},      {0, "A1+1", -1},
        {0, "(A1)", -1},    {0, "SUM(A1)", -1},   {0, "A1:A2,B1", -1}, {0, "Big!A1:T9999", 100'000},
        {0, "Big!A1:U5000", -1},   {0, "[Book.xlsx]Sales!A1", -1}, {0, "'[Book.xlsx]Sales'!A1", -1},
    };
    for (const auto& c : cases) {
        const auto values = chart::ref_values(book, c.sheet, c.text);
        EXPECT_EQ(values ? static_cast<int>(values->size()) : -1, c.want) << c.text;
    }
    const auto values = chart::ref_values(book, 0, "A1:B2");
    ASSERT_TRUE(values);
    EXPECT_EQ(*values, (std::vector<Value>{Value::number(1), Value(), Value::from("x"), Value()}));
}

namespace {

Trendline trend(TrendlineKind kind) {
    Trendline t;
    t.kind = kind;
    return t;
}

const std::string LINEAR = "<c:trendlineType val=\"linear\"/>";
const std::string NO_FLAGS = "<c:dispRSqr val=\"0\"/><c:dispEq val=\"0\"/>";

}  // namespace

TEST(ChartWrite, TrendlinesClampTheirNumbersAndWriteOnlyTheLineTheyHave) {
    auto book = Workbook::make();
    book.theme.colors[4] = 0x4472C4;
    struct Case {
        const char* what;
        Trendline trendline;
        std::string want;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, Trendline t, std::string want) {
        cases.push_back({what, std::move(t), "<c:trendline>" + std::move(want) + "</c:trendline>"});
    };
    add("plain", trend(TrendlineKind::Linear{}), LINEAR + NO_FLAGS);
    Trendline wide = trend(TrendlineKind::Linear{});
    wide.width = 1.5f;
    add("width only", wide, "<c:spPr><a:ln w=\"19050\" cap=\"rnd\"></a:ln></c:spPr>" + LINEAR + NO_FLAGS);
    wide.width = -2.0f;
    add("negative width", wide, "<c:spPr><a:ln w=\"0\" cap=\"rnd\"></a:ln></c:spPr>" + LINEAR + NO_FLAGS);
    wide.width = 1e9f;
    add("huge width", wide, "<c:spPr><a:ln w=\"20116800\" cap=\"rnd\"></a:ln></c:spPr>" + LINEAR + NO_FLAGS);
    wide.width = 0.5f / 12700;
    add("half an EMU", wide, "<c:spPr><a:ln w=\"1\" cap=\"rnd\"></a:ln></c:spPr>" + LINEAR + NO_FLAGS);
    Trendline dressed = trend(TrendlineKind::Polynomial{9});
    dressed.name = "fit <1>";
    dressed.color = Color::Theme(4, -500);
    dressed.dash = LineDash::SysDashDotDot;
    dressed.display_equation = true;
    add("order 9, theme colour, dash, label", dressed,
        "<c:name>fit &lt;1&gt;</c:name><c:spPr><a:ln cap=\"rnd\"><a:solidFill><a:schemeClr val=\"accent1\">"
        "<a:lumMod val=\"50000\"/></a:schemeClr></a:solidFill><a:prstDash val=\"sysDashDotDot\"/></a:ln></c:spPr><c:trendlineType val=\"poly\"/>"
        "<c:order val=\"6\"/><c:dispRSqr val=\"0\"/><c:dispEq val=\"1\"/><c:trendlineLbl><c:numFmt "
        "formatCode=\"General\" sourceLinked=\"0\"/></c:trendlineLbl>");
    add("order 0", trend(TrendlineKind::Polynomial{0}),
        "<c:trendlineType val=\"poly\"/><c:order val=\"2\"/>" + NO_FLAGS);
    add("period 1", trend(TrendlineKind::MovingAverage{1}),
        "<c:trendlineType val=\"movingAvg\"/><c:period val=\"2\"/>" + NO_FLAGS);
    add("period 1000", trend(TrendlineKind::MovingAverage{1000}),
        "<c:trendlineType val=\"movingAvg\"/><c:period val=\"255\"/>" + NO_FLAGS);
    Trendline reach = trend(TrendlineKind::Exponential{});
    reach.forward = 0;
    reach.backward = 2.5;
    reach.intercept = -1;
    reach.display_r_squared = true;
    add("backward and intercept", reach,
        "<c:trendlineType val=\"exp\"/><c:backward val=\"2.5\"/><c:intercept val=\"-1\"/><c:dispRSqr val=\"1\"/>"
        "<c:dispEq val=\"0\"/><c:trendlineLbl><c:numFmt formatCode=\"General\" sourceLinked=\"0\"/>"
        "</c:trendlineLbl>");
    Trendline odd = trend(TrendlineKind::Power{});
    odd.forward = std::numeric_limits<double>::infinity();
    odd.intercept = std::numeric_limits<double>::quiet_NaN();
    odd.color = Color::Auto();
    add("infinite forward, NaN intercept, automatic colour", odd, "<c:trendlineType val=\"power\"/>" + NO_FLAGS);
    for (const auto& c : cases) EXPECT_EQ(chart::trendline_xml(c.trendline, book), c.want) << c.what;
}

TEST(ChartWrite, TitlesAndAxes) {
    const auto paragraph = [](const std::string& t) {
        return "<a:p><a:pPr><a:defRPr/></a:pPr><a:r><a:t>" + t + "</a:t></a:r></a:p>";
    };
    const auto title = [](const std::string& paragraphs) {
        return "<c:title><c:tx><c:rich><a:bodyPr/><a:lstStyle/>" + paragraphs +
               "</c:rich></c:tx><c:overlay val=\"0\"/></c:title>";
    };
    EXPECT_EQ(chart::title_xml("Q1\nA&B"), title(paragraph("Q1") + paragraph("A&amp;B")));
    EXPECT_EQ(chart::title_xml("\n"), title(paragraph("") + paragraph("")));
    EXPECT_EQ(chart::title_xml("a\rb"), title(paragraph("a&#13;b")));

    chart::AxisSpec secondary{std::nullopt, "r", 4, 3, false, true, false, true};
    EXPECT_EQ(chart::axis_xml(secondary),
              "<c:valAx><c:axId val=\"4\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete "
              "val=\"1\"/><c:axPos val=\"r\"/><c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:majorTickMark "
              "val=\"out\"/><c:minorTickMark val=\"none\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"3\"/><c:crosses "
              "val=\"max\"/><c:crossBetween val=\"between\"/></c:valAx>");
    chart::AxisSpec category{"", "b", 1, 2, true, false, true, false};
    EXPECT_EQ(chart::axis_xml(category),
              "<c:catAx><c:axId val=\"1\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete "
              "val=\"0\"/><c:axPos val=\"b\"/><c:majorGridlines/>" +
                  title(paragraph("")) +
                  "<c:numFmt formatCode=\"General\" sourceLinked=\"1\"/><c:majorTickMark val=\"out\"/><c:minorTickMark "
                  "val=\"none\"/><c:tickLblPos val=\"nextTo\"/><c:crossAx val=\"2\"/><c:crosses val=\"autoZero\"/>"
                  "<c:auto val=\"1\"/><c:lblAlgn val=\"ctr\"/><c:lblOffset val=\"100\"/><c:noMultiLvlLbl "
                  "val=\"0\"/></c:catAx>");
}

namespace {

const std::string VAL1 = "<c:val><c:numLit>" + GENERAL + count(1) + pt(0, "1") + "</c:numLit></c:val>";
const std::string Y1 = "<c:yVal><c:numLit>" + GENERAL + count(1) + pt(0, "1") + "</c:numLit></c:yVal>";
const std::string RED = "<a:srgbClr val=\"FF0000\"/>";
const std::string FILL = "<c:spPr><a:solidFill>" + RED + "</a:solidFill></c:spPr>";
const std::string LINE =
    "<c:spPr><a:ln w=\"28575\" cap=\"rnd\"><a:solidFill>" + RED + "</a:solidFill><a:round/></a:ln></c:spPr>";
const std::string HIDDEN_LINE = "<c:spPr><a:ln w=\"19050\"><a:noFill/></a:ln></c:spPr>";
const std::string NO_MARKER = "<c:marker><c:symbol val=\"none\"/></c:marker>";
const std::string NO_INVERT = "<c:invertIfNegative val=\"0\"/>";
const std::string SMOOTH_OFF = "<c:smooth val=\"0\"/>";
const std::string LINEAR_TREND = "<c:trendline>" + LINEAR + NO_FLAGS + "</c:trendline>";

Series one_point(std::optional<Color> color = std::nullopt) {
    Series s;
    s.values = "{1}";
    s.color = color;
    return s;
}

Series named(std::string name) {
    Series s = one_point();
    s.name = std::move(name);
    return s;
}

}  // namespace

TEST(ChartWrite, SeriesNamesLooksAndDataByGroup) {
    using chart::GroupKind;
    const auto book = data_book();
    const chart::PlotGroup bar{GroupKind::Bar, false, false, "clustered"};
    const chart::PlotGroup line{GroupKind::Line, false, false, {}};
    const chart::PlotGroup line_markers{GroupKind::Line, false, true, {}};
    const chart::PlotGroup scatter{GroupKind::Scatter, false, false, {}};
    const chart::PlotGroup scatter_lines{GroupKind::Scatter, true, false, {}};
    const chart::PlotGroup bubble{GroupKind::Bubble, false, false, {}};
    const chart::PlotGroup pie{GroupKind::Pie, false, false, {}};
    const chart::PlotGroup stock{GroupKind::Stock, false, false, {}};
    Series trended = one_point(Color::Rgb(0xFF0000));
    trended.trendlines = {trend(TrendlineKind::Linear{})};
    Series xy = one_point();
    xy.categories = "Sales!A1:A2";
    xy.smooth = true;
    const struct {
        const char* what;
        Series series;
        chart::PlotGroup group;
        std::string want;  // between the order and the end of the series
    } cases[] = {
        {"a reference name", named("Sales!$A$2"), bar,
         "<c:tx><c:strRef><c:f>Sales!$A$2</c:f><c:strCache>" + count(1) + pt(0, "x") + "</c:strCache></c:strRef></c:tx>" +
             NO_INVERT + VAL1},
        {"a quoted name", named("  \"Q1 \"\"sales\"  "), bar, "<c:tx><c:v>Q1 \"\"sales</c:v></c:tx>" + NO_INVERT + VAL1},
        {"a plain name", named(" Q1 sales"), bar, "<c:tx><c:v> Q1 sales</c:v></c:tx>" + NO_INVERT + VAL1},
        {"a lone quote", named("\""), bar, "<c:tx><c:v>\"</c:v></c:tx>" + NO_INVERT + VAL1},
        {"bar with colour and trendline", trended, bar, FILL + NO_INVERT + LINEAR_TREND + VAL1},
        {"line", one_point(), line, NO_MARKER + VAL1 + SMOOTH_OFF},
        {"line with colour", one_point(Color::Rgb(0xFF0000)), line, LINE + NO_MARKER + VAL1 + SMOOTH_OFF},
        {"line with markers", one_point(), line_markers, VAL1 + SMOOTH_OFF},
        {"line with markers and colour", one_point(Color::Rgb(0xFF0000)), line_markers, LINE + VAL1 + SMOOTH_OFF},
        {"scatter", xy, scatter,
         // The text of A2 needs a text cache.
         HIDDEN_LINE + "<c:xVal><c:strRef><c:f>Sales!A1:A2</c:f><c:strCache>" + count(2) + pt(0, "1") + pt(1, "x") +
             "</c:strCache></c:strRef></c:xVal>" + Y1 + "<c:smooth val=\"1\"/>"},
        {"scatter with colour", one_point(Color::Rgb(0xFF0000)), scatter,
         HIDDEN_LINE + "<c:marker><c:symbol val=\"circle\"/><c:size val=\"5\"/>" + FILL + "</c:marker>" + Y1 +
             SMOOTH_OFF},
        {"scatter with lines", one_point(), scatter_lines, NO_MARKER + Y1 + SMOOTH_OFF},
        {"bubble without sizes", one_point(), bubble,
         NO_INVERT + Y1 + "<c:bubbleSize><c:numLit>" + GENERAL + count(1) + pt(0, "1") +
             "</c:numLit></c:bubbleSize><c:bubble3D val=\"0\"/>"},
        {"pie drops trendlines", trended, pie, FILL + VAL1},
        {"stock", one_point(), stock, HIDDEN_LINE + NO_MARKER + VAL1},
        {"stock with colour", one_point(Color::Rgb(0xFF0000)), stock, FILL + NO_MARKER + VAL1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(chart::series_xml(c.series, 3, c.group, book, 0),
                  "<c:ser><c:idx val=\"3\"/><c:order val=\"3\"/>" + c.want + "</c:ser>")
            << c.what;
    }
}

namespace {

// The first piece not found after the one before it; empty when all follow in order.
std::string missing_in_order(const std::string& text, const std::vector<std::string>& pieces) {
    std::size_t at = 0;
    for (const auto& piece : pieces) {
        const auto found = text.find(piece, at);
        if (found == std::string::npos) return piece;
        at = found + piece.size();
    }
    return "";
}

Chart chart_of(ChartKind kind, std::vector<Series> series = {}) {
    Chart c;
    c.kind = kind;
    c.series = std::move(series);
    return c;
}

Series of_kind(std::optional<ChartKind> kind, bool secondary = false) {
    Series s = one_point();
    s.kind = kind;
    s.secondary = secondary;
    return s;
}

const std::string PART_START = std::string(xml::DECLARATION) +
                               "<c:chartSpace xmlns:c=\"http://schemas.openxmlformats.org/drawingml/2006/chart\" "
                               "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                               "<c:roundedCorners val=\"0\"/>";
const std::string LABELS_OFF =
    "<c:dLbls><c:showLegendKey val=\"0\"/><c:showVal val=\"0\"/><c:showCatName val=\"0\"/><c:showSerName "
    "val=\"0\"/><c:showPercent val=\"0\"/><c:showBubbleSize val=\"0\"/></c:dLbls>";

std::string axis_start(const std::string& element, int id, const std::string& position, bool deleted = false) {
    return "<c:" + element + "><c:axId val=\"" + std::to_string(id) +
           "\"/><c:scaling><c:orientation val=\"minMax\"/></c:scaling><c:delete val=\"" + (deleted ? "1" : "0") +
           "\"/><c:axPos val=\"" + position + "\"/>";
}

}  // namespace

TEST(ChartWrite, AnEmptyColumnChartIsACompletePart) {
    EXPECT_EQ(chart::write_chart(Workbook::make(), 0, Chart{}),
              PART_START +
                  "<c:chart><c:autoTitleDeleted val=\"1\"/><c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/>"
                  "<c:grouping val=\"clustered\"/><c:varyColors val=\"0\"/>" +
                  LABELS_OFF + "<c:gapWidth val=\"150\"/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>" +
                  chart::axis_xml({std::nullopt, "b", 1, 2, true, false, false, false}) +
                  chart::axis_xml({std::nullopt, "l", 2, 1, false, false, false, false}) +
                  "</c:plotArea><c:plotVisOnly val=\"1\"/><c:dispBlanksAs val=\"gap\"/></c:chart></c:chartSpace>");
}

TEST(ChartWrite, ChartSettingsGroupsAndAxes) {
    struct Case {
        const char* what;
        Chart chart;
        std::vector<std::string> has;  // in this order
        std::vector<std::string> lacks;
    };
    std::vector<Case> cases;
    auto add = [&](const char* what, Chart c, std::vector<std::string> has, std::vector<std::string> lacks = {}) {
        cases.push_back({what, std::move(c), std::move(has), std::move(lacks)});
    };
    // The style written is the format's style whose colours we draw, never the gallery's number.
    Chart styled;
    styled.series.assign(2, Series{});
    add("automatic colours", styled, {"<c:roundedCorners val=\"0\"/><c:style val=\"2\"/><c:chart>"});
    styled.style = 16;
    add("gallery style 16", styled, {"<c:style val=\"2\"/>"});
    styled.format_style = 48;
    add("read style 48", styled, {"<c:roundedCorners val=\"0\"/><c:style val=\"48\"/><c:chart>"});
    styled.format_style = 1;
    add("read style 1", styled, {"<c:style val=\"1\"/>"});
    Chart coloured;
    coloured.series.assign(2, Series{});
    coloured.series[0].color = Color::Rgb(0xFF0000);
    coloured.series[1].color = Color::Theme(5, 0);
    add("every colour explicit", coloured, {}, {"<c:style"});
    coloured.format_style = 3;
    add("every colour explicit, read style 3", coloured, {"<c:style val=\"3\"/>"});
    coloured.format_style.reset();
    coloured.series[1].color = Color::Auto();
    add("one automatic colour", coloured, {"<c:style val=\"2\"/>"});
    coloured.series[1].color = Color::Rgb(0x00FF00);
    coloured.kind = ChartKind::Pie;
    add("pie points take the style's colours", coloured, {"<c:style val=\"2\"/>"});
    Chart titled;
    titled.title = "";
    add("empty title", titled, {"<c:chart><c:autoTitleDeleted val=\"1\"/>"}, {"<c:title>"});
    titled.title = "Sales\n2024";
    add("two-line title", titled,
        {"<c:chart><c:title>", "<a:t>Sales</a:t></a:r></a:p><a:p>", "<a:t>2024</a:t>",
         "</c:title><c:autoTitleDeleted val=\"0\"/>"});
    titled.title_size = 16;
    titled.title_bold = true;
    add("title size and weight as read", titled, {"<a:pPr><a:defRPr sz=\"1600\" b=\"1\"/></a:pPr><a:r><a:t>Sales"});
    Chart no_line;
    no_line.chart_area = orlith_model::features::AreaLook{std::nullopt, std::nullopt, std::nullopt, true};
    add("a chart area without a line", no_line, {"</c:chart><c:spPr><a:ln><a:noFill/></a:ln></c:spPr></c:chartSpace>"});
    Chart pivot;
    pivot.pivot = "  P1 ";
    add("pivot", pivot, {"<c:pivotSource><c:name>P1</c:name><c:fmtId val=\"0\"/></c:pivotSource><c:chart>"});
    pivot.pivot = " ";
    add("blank pivot", pivot, {}, {"pivotSource"});
    Chart legend;
    legend.legend = LegendPos::Left;
    add("legend left", legend,
        {"</c:plotArea><c:legend><c:legendPos val=\"l\"/><c:overlay val=\"0\"/></c:legend><c:plotVisOnly"});
    legend.legend = LegendPos::None;
    add("no legend", legend, {}, {"<c:legend>"});
    Chart flags = chart_of(ChartKind::Area, {one_point()});
    flags.data_labels = true;
    flags.gridlines = true;
    add("labels and gridlines", flags,
        {"<c:areaChart><c:grouping val=\"standard\"/>", "<c:showVal val=\"1\"/>", axis_start("valAx", 2, "l") +
                                                                                       "<c:majorGridlines/>"});
    add("column stacked", chart_of(ChartKind::ColumnStacked),
        {"<c:barDir val=\"col\"/><c:grouping val=\"stacked\"/>", "<c:gapWidth val=\"150\"/><c:overlap val=\"100\"/>"});
    add("column clustered", chart_of(ChartKind::ColumnClustered), {}, {"overlap"});
    add("extended kind", chart_of(ChartKind::Treemap), {"<c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>"});
    add("bar clustered", chart_of(ChartKind::BarClustered),
        {"<c:barDir val=\"bar\"/>", axis_start("catAx", 1, "l"), axis_start("valAx", 2, "b")});
    add("line stacked", chart_of(ChartKind::LineStacked, {one_point()}),
        {"<c:lineChart><c:grouping val=\"stacked\"/>", "<c:marker><c:symbol val=\"none\"/>"});
    add("line markers", chart_of(ChartKind::LineMarkers, {one_point()}),
        {"<c:lineChart><c:grouping val=\"standard\"/>", "</c:ser>", "<c:marker val=\"1\"/>"}, {"<c:symbol"});
    add("pie", chart_of(ChartKind::Pie, {one_point()}), {"<c:pieChart><c:varyColors val=\"1\"/>"},
        {"Ax>", "<c:axId"});
    add("doughnut", chart_of(ChartKind::Doughnut), {"<c:holeSize val=\"50\"/></c:doughnutChart></c:plotArea>"});
    add("scatter lines", chart_of(ChartKind::ScatterLines),
        {"<c:scatterChart><c:scatterStyle val=\"lineMarker\"/>", axis_start("valAx", 1, "b"),
         axis_start("valAx", 2, "l")},
        {"catAx"});
    add("bubble", chart_of(ChartKind::Bubble), {"<c:bubbleChart>", axis_start("valAx", 1, "b")});
    add("radar", chart_of(ChartKind::Radar), {"<c:radarChart><c:radarStyle val=\"marker\"/>", "catAx"});
    add("stock with 2 series", chart_of(ChartKind::Stock, {one_point(), one_point()}),
        {"<c:lineChart><c:grouping val=\"standard\"/>", "<c:symbol val=\"none\"/>"}, {"stockChart"});
    add("stock with 4 series", chart_of(ChartKind::Stock, {one_point(), one_point(), one_point(), one_point()}),
        {"<c:stockChart><c:ser>", "<c:hiLowLines/><c:axId val=\"1\"/><c:axId val=\"2\"/></c:stockChart>",
         axis_start("catAx", 1, "b"), axis_start("valAx", 2, "l")});
    add("combo of series without kinds",
        chart_of(ChartKind::Combo, {of_kind(std::nullopt), of_kind(std::nullopt), of_kind(ChartKind::Combo)}),
        {"<c:barChart><c:barDir val=\"col\"/><c:grouping val=\"clustered\"/>", "<c:idx val=\"0\"/>",
         "</c:barChart><c:lineChart><c:grouping val=\"standard\"/>", "<c:idx val=\"1\"/>", "<c:idx val=\"2\"/>",
         "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:lineChart>", axis_start("catAx", 1, "b"),
         axis_start("valAx", 2, "l")},
        {"<c:axId val=\"3\"/>"});
    // Each form its own group, so a primary horizontal bar and an area stay what they are.
    add("combo with a secondary stacked bar",
        chart_of(ChartKind::Combo, {of_kind(std::nullopt), of_kind(ChartKind::BarStacked, true),
                                    of_kind(ChartKind::Area), of_kind(ChartKind::BarClustered)}),
        {"<c:barChart><c:barDir val=\"col\"/>", "<c:idx val=\"0\"/>", "</c:barChart>", "<c:areaChart>",
         "<c:idx val=\"2\"/>", "</c:areaChart>", "<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"clustered\"/>",
         "<c:idx val=\"3\"/>", "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart>",
         "<c:barChart><c:barDir val=\"bar\"/><c:grouping val=\"stacked\"/>", "<c:idx val=\"1\"/>",
         "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:barChart>", axis_start("catAx", 1, "b"),
         axis_start("valAx", 2, "l"), axis_start("catAx", 3, "b", true), "<c:crosses val=\"autoZero\"/>",
         axis_start("valAx", 4, "r"), "<c:crossAx val=\"3\"/><c:crosses val=\"max\"/>"});
    // Read back alone or in a combo, the bars must lie along the same axes.
    add("combo led by horizontal bars",
        chart_of(ChartKind::Combo, {of_kind(ChartKind::BarStacked), of_kind(ChartKind::Line)}),
        {"<c:barChart><c:barDir val=\"bar\"/>", "<c:lineChart>", axis_start("catAx", 1, "l"),
         axis_start("valAx", 2, "b")});
    add("combo with only a secondary series", chart_of(ChartKind::Combo, {of_kind(ChartKind::Radar, true)}),
        {"<c:plotArea><c:layout/><c:barChart><c:barDir val=\"col\"/>", "<c:varyColors val=\"0\"/>" + LABELS_OFF,
         "<c:axId val=\"1\"/><c:axId val=\"2\"/></c:barChart><c:lineChart>", "<c:idx val=\"0\"/>",
         "<c:axId val=\"3\"/><c:axId val=\"4\"/></c:lineChart>", axis_start("catAx", 1, "b"),
         axis_start("valAx", 4, "r")},
        {"<c:ser><c:idx val=\"0\"/><c:order val=\"0\"/><c:invertIfNegative"});
    add("empty combo", chart_of(ChartKind::Combo),
        {"<c:barChart><c:barDir val=\"col\"/>", "</c:barChart>" + axis_start("catAx", 1, "b")}, {"lineChart"});
    const auto book = data_book();
    for (const auto& c : cases) {
        const auto part = chart::write_chart(book, 0, c.chart);
        EXPECT_EQ(missing_in_order(part, c.has), "") << c.what;
        for (const auto& piece : c.lacks) EXPECT_EQ(part.find(piece), std::string::npos) << c.what << ": " << piece;
    }
}

namespace {

bool scatter_like(ChartKind kind) {
    return kind == ChartKind::Scatter || kind == ChartKind::ScatterLines || kind == ChartKind::Bubble;
}
bool smooth_kept(ChartKind kind) {
    return kind == ChartKind::Scatter || kind == ChartKind::ScatterLines || kind == ChartKind::Line ||
           kind == ChartKind::LineMarkers || kind == ChartKind::LineStacked;
}

// A chart of the kind with `count` series that use every field the part keeps.
Chart sample(ChartKind kind, std::size_t count) {
    static const char* const NAMES[] = {"Sales!$A$1", "North", "South", "East"};
    Chart c;
    c.kind = kind;
    c.title = "Sales\nby quarter";
    c.x_title = "Month";
    c.y_title = "Amount";
    c.legend = static_cast<LegendPos>(static_cast<int>(kind) % 5);
    c.data_labels = static_cast<int>(kind) % 2 == 0;
    c.gridlines = static_cast<int>(kind) % 3 != 0;
    c.style = 5;
    if (kind != ChartKind::Pie) c.format_style = 10 + static_cast<std::uint32_t>(kind);
    c.pivot = "PivotTable1";
    for (std::size_t i = 0; i < count; ++i) {
        Series s;
        s.name = NAMES[i % 4];
        s.values = i == 1 ? "{4,5.5,-6}" : "Sales!$B$2:$B$4";
        s.categories = scatter_like(kind) ? "{1,2,3}" : R"({"a","b ""c""","d"})";
        if (i == 2) s.categories = "Sales!$A$2:$A$4";
        if (i == 0) s.color = Color::Rgb(0x00FF00);
        if (i == 1) s.color = Color::Theme(5, 200);
        s.smooth = i == 0 && smooth_kept(kind);
        if (kind == ChartKind::Bubble && i == 0) s.bubble_sizes = "Sales!$C$2:$C$4";
        if (i == 0) {
            Trendline fit = trend(TrendlineKind::Polynomial{3});
            fit.name = "Fit";
            fit.forward = 1.5;
            fit.backward = 0.25;
            fit.intercept = 0.5;
            fit.display_equation = true;
            fit.color = Color::Theme(4, -250);
            fit.width = 2.25f;
            fit.dash = LineDash::LgDashDot;
            s.trendlines = {fit, trend(TrendlineKind::MovingAverage{4}), trend(TrendlineKind::Logarithmic{})};
        }
        c.series.push_back(std::move(s));
    }
    return c;
}

// What the part keeps of a chart: the format's style (2 for a chart made here), never the
// gallery's, a stock chart without 3 or
// 4 series as a line chart, missing bubble sizes as the values, no trendlines on pie,
// doughnut and radar series, no axis titles without axes. Colours, theme shades among
// them, stay as they are.
Chart folded(Chart c) {
    c.style = 1;
    c.format_style = orlith_model::features::drawn_format_style(c);
    if (c.kind == ChartKind::Stock && c.series.size() != 3 && c.series.size() != 4) c.kind = ChartKind::Line;
    const bool no_trendlines = c.kind == ChartKind::Pie || c.kind == ChartKind::Doughnut || c.kind == ChartKind::Radar;
    if (c.kind == ChartKind::Pie || c.kind == ChartKind::Doughnut) {
        c.x_title = c.y_title = std::nullopt;
        c.gridlines = false;
    }
    for (auto& s : c.series) {
        if (c.kind == ChartKind::Bubble && !s.bubble_sizes) s.bubble_sizes = s.values;
        if (no_trendlines) s.trendlines.clear();
    }
    return c;
}

std::vector<std::string> shown(const Chart& c) {
    std::vector<std::string> out = {std::string(name(c.kind)), opt(c.title), opt(c.x_title),
                                    opt(c.y_title), std::string(name(c.legend)),
                                    c.data_labels ? "labels" : "no labels", c.gridlines ? "grid" : "no grid",
                                    "style " + std::to_string(c.style) + " format " + std::to_string(c.format_style.value_or(0)),
                                    opt(c.pivot)};
    for (const auto& s : c.series) out.push_back(show(s));
    return out;
}

}  // namespace

TEST(ChartWrite, EveryOrdinaryKindReadsBack) {
    std::vector<Chart> charts;
    for (int k = 0; k <= static_cast<int>(ChartKind::Radar); ++k) charts.push_back(sample(static_cast<ChartKind>(k), 3));
    charts.push_back(sample(ChartKind::Stock, 4));
    charts.push_back(sample(ChartKind::Stock, 2));
    Chart combo = sample(ChartKind::Combo, 4);
    combo.series[1].kind = ChartKind::LineMarkers;
    combo.series[2].kind = ChartKind::Line;
    combo.series[3].kind = ChartKind::BarStacked;
    combo.series[3].secondary = true;
    // The first series reads back with the kind of its column group.
    Chart combo_read = combo;
    combo_read.series[0].kind = ChartKind::ColumnClustered;
    charts.push_back(combo);
    ASSERT_EQ(charts.size(), 20u);

    const auto book = data_book();
    for (const auto& c : charts) {
        const auto part = chart::write_chart(book, 0, c);
        const auto root = xml::parse(part);
        ASSERT_TRUE(root) << name(c.kind);
        const auto back = chart::read_chart(*root, {});
        ASSERT_TRUE(back) << name(c.kind);
        const Chart want = folded(c.kind == ChartKind::Combo ? combo_read : c);
        EXPECT_EQ(shown(*back), shown(want)) << name(c.kind) << " with " << c.series.size() << " series";
    }
}

// Series read back on the axes they were written on, and write the same part again.
TEST(ChartWrite, SecondarySeriesReadBackSecondaryWithoutPrimaryOnes) {
    struct Case {
        std::vector<Series> series;
        std::vector<std::string> read;  // each series shown
    };
    const Case cases[] = {
        {{of_kind(ChartKind::Radar, true)}, {"- - {1} kind=Line secondary"}},
        {{of_kind(std::nullopt, true), of_kind(ChartKind::BarStacked, true)},
         {"- - {1} kind=Line secondary", "- - {1} kind=BarStacked secondary"}},
        {{of_kind(ChartKind::BarStacked, true)}, {"- - {1} kind=BarStacked secondary"}},
    };
    const auto book = data_book();
    for (const auto& c : cases) {
        Chart combo = chart_of(ChartKind::Combo, c.series);
        combo.format_style = 2;  // what the part reads back as
        const auto part = chart::write_chart(book, 0, combo);
        const auto back = chart::read_chart(*xml::parse(part), {});
        ASSERT_TRUE(back) << part;
        EXPECT_EQ(back->kind, ChartKind::Combo) << part;
        std::vector<std::string> read;
        for (const auto& s : back->series) read.push_back(orlith_xlsx::testing::show_data(s));
        EXPECT_EQ(read, c.read) << part;
        EXPECT_EQ(chart::write_chart(book, 0, *back), part);
    }
}

namespace {

std::vector<std::string> kinds_of(const Chart& c) {
    std::vector<std::string> out;
    for (const auto& s : c.series)
        out.push_back((s.kind ? std::string(name(*s.kind)) : "-") + (s.secondary ? " secondary" : ""));
    return out;
}

}  // namespace

// Written, read, written and read again: the groups, each series' kind and the series
// order hold from the first save on, and the second part is the first.
TEST(ChartWrite, ComboSeriesKeepTheirKindsThroughRepeatedSaves) {
    struct Case {
        const char* what;
        std::vector<Series> series;
        std::vector<std::string> kinds;  // after every save
    };
    const Case cases[] = {
        {"column, line, horizontal bar",
         {of_kind(std::nullopt), of_kind(ChartKind::Line), of_kind(ChartKind::BarClustered)},
         {"ColumnClustered", "Line", "BarClustered"}},
        {"column, line, secondary horizontal bar",
         {of_kind(ChartKind::ColumnClustered), of_kind(ChartKind::Line), of_kind(ChartKind::BarClustered, true)},
         {"ColumnClustered", "Line", "BarClustered secondary"}},
        {"a line first, interleaved with columns",
         {of_kind(ChartKind::LineMarkers), of_kind(ChartKind::ColumnStacked), of_kind(ChartKind::LineMarkers),
          of_kind(ChartKind::Area), of_kind(ChartKind::Line, true)},
         {"LineMarkers", "ColumnStacked", "LineMarkers", "Area", "Line secondary"}},
        {"no kinds", {of_kind(std::nullopt), of_kind(std::nullopt), of_kind(ChartKind::Combo)},
         {"ColumnClustered", "Line", "Line"}},
        {"kinds a combo draws as lines or columns",
         {of_kind(ChartKind::Pie), of_kind(ChartKind::ScatterLines), of_kind(ChartKind::Radar, true)},
         {"ColumnClustered", "Line", "Line secondary"}},
    };
    const auto book = data_book();
    for (const auto& c : cases) {
        Chart combo = chart_of(ChartKind::Combo, c.series);
        combo.format_style = 2;
        const auto first_part = chart::write_chart(book, 0, combo);
        const auto first = chart::read_chart(*xml::parse(first_part), {});
        ASSERT_TRUE(first) << c.what;
        EXPECT_EQ(first->kind, ChartKind::Combo) << c.what;
        EXPECT_EQ(kinds_of(*first), c.kinds) << c.what;
        const auto second_part = chart::write_chart(book, 0, *first);
        const auto second = chart::read_chart(*xml::parse(second_part), {});
        ASSERT_TRUE(second) << c.what;
        EXPECT_EQ(shown(*second), shown(*first)) << c.what;
        EXPECT_EQ(chart::write_chart(book, 0, *second), second_part) << c.what;
    }
}

// Another program's combo lists its groups in its own order; the series come back in
// their plotting order with their groups' kinds.
TEST(ChartRead, ComboSeriesFollowTheirOrderWithTheirGroupsKinds) {
    const std::string part =
        "<chartSpace><chart><plotArea>"
        "<lineChart><ser><order val=\"1\"/></ser><axId val=\"1\"/><axId val=\"2\"/></lineChart>"
        "<barChart><barDir val=\"col\"/><ser><order val=\"2\"/></ser><ser><order val=\"0\"/></ser>"
        "<axId val=\"1\"/><axId val=\"2\"/></barChart>"
        "<barChart><barDir val=\"bar\"/><ser><order val=\"3\"/></ser><axId val=\"3\"/><axId val=\"4\"/></barChart>"
        "</plotArea></chart></chartSpace>";
    const auto chart = chart::read_chart(*xml::parse(part), {});
    ASSERT_TRUE(chart);
    EXPECT_EQ(kinds_of(*chart), (std::vector<std::string>{"ColumnClustered", "LineMarkers", "ColumnClustered",
                                                          "BarClustered secondary"}));
}

// A series' texts read back as the model held them, whatever form the part stores them in;
// a quoted name that reads as a reference stays quoted text.
TEST(ChartWrite, SeriesTextsReadBackAsWritten) {
    struct Case {
        std::string name;
        std::string data;  // values and categories
    };
    const Case cases[] = {
        {"Sales!$A$1", "Sales!$B$2:$B$4"},
        {"North", "$6"},
        {"\"Q1\"", "'My ''Sales'''!$B$2:$B$4"},
        {"East", "Sales!B:B"},
        {"Q1 sales", "(Sales!$B$2,Sales!$B$4)"},
        {"\"A1\"", "Totals"},
    };
    const auto book = data_book();
    for (const auto& c : cases) {
        Series s;
        s.name = c.name;
        s.values = c.data;
        s.categories = c.data;
        Chart written = chart_of(ChartKind::ColumnClustered, {s});
        for (int save = 1; save <= 2; ++save) {
            const auto back = chart::read_chart(*xml::parse(chart::write_chart(book, 0, written)), {});
            ASSERT_TRUE(back) << c.data;
            ASSERT_EQ(back->series.size(), 1u) << c.data;
            EXPECT_EQ(back->series[0].name, c.name) << "save " << save;
            EXPECT_EQ(back->series[0].values, c.data) << "save " << save;
            EXPECT_EQ(back->series[0].categories, c.data) << "save " << save;
            written = *back;
        }
    }
}

// Text and number points come back from a save with their count, whichever data element
// holds them.
TEST(ChartWrite, DataPointsKeepTheirTextsAndNumbersThroughASave) {
    const auto points = [](const std::string& kind, const std::vector<std::string>& vs) {
        std::string out = "<" + kind + "><ptCount val=\"" + std::to_string(vs.size()) + "\"/>";
        for (std::size_t i = 0; i < vs.size(); ++i) {
            out += "<pt idx=\"" + std::to_string(i) + "\"><v>" + vs[i] + "</v></pt>";
        }
        return out + "</" + kind + ">";
    };
    const std::string y = "<yVal>" + points("numLit", {"1", "2", "3"}) + "</yVal>";
    struct Case {
        std::string group;
        std::string ser;
        std::string want;     // categories (- for none) | values, as read before and after the save
        std::string written;  // the data element saved
    };
    const Case cases[] = {
        {"scatterChart", "<xVal>" + points("strLit", {"Jan", "Feb", "Mar"}) + "</xVal>" + y,
         R"({"Jan","Feb","Mar"} | {1,2,3})",
         "<c:xVal><c:strLit>" + count(3) + pt(0, "Jan") + pt(1, "Feb") + pt(2, "Mar") + "</c:strLit></c:xVal>"},
        {"scatterChart", "<xVal><strRef>" + points("strCache", {"1", "b", "3"}) + "</strRef></xVal>" + y,
         R"({"1","b","3"} | {1,2,3})", "<c:xVal><c:strLit>" + count(3) + pt(0, "1") + pt(1, "b") + pt(2, "3")},
        {"scatterChart", "<xVal>" + points("numLit", {"4", "5", "6"}) + "</xVal>" + y, "{4,5,6} | {1,2,3}",
         "<c:xVal><c:numLit>" + GENERAL + count(3) + pt(0, "4")},
        {"barChart", "<cat>" + points("numLit", {"2024", "2025"}) + "</cat><val>" + points("numLit", {"1", "2"}) + "</val>",
         "{2024,2025} | {1,2}", "<c:cat><c:numLit>" + GENERAL + count(2) + pt(0, "2024") + pt(1, "2025")},
        {"barChart", "<cat><strRef>" + points("strCache", {"a", "1"}) + "</strRef></cat><val>" +
                         points("numLit", {"1", "2"}) + "</val>",
         R"({"a","1"} | {1,2})", "<c:cat><c:strLit>" + count(2) + pt(0, "a") + pt(1, "1")},
        {"barChart", "<cat><strLit><ptCount val=\"0\"/></strLit></cat><val>" + points("numLit", {"1"}) + "</val>",
         " | {1}", "<c:cat><c:strLit>" + count(0) + "</c:strLit></c:cat>"},
        // A number literal counts the points it does not hold: they stay gaps at their index.
        {"barChart", R"(<val><numLit><ptCount val="4"/><pt idx="0"><v>5</v></pt><pt idx="2"><v>7</v></pt></numLit></val>)",
         "- | {5,#N/A,7,#N/A}", "<c:val><c:numLit>" + GENERAL + count(4) + pt(0, "5") + pt(2, "7") + "</c:numLit>"},
        {"barChart", R"(<cat><numLit><ptCount val="2"/><pt idx="1"><v>2025</v></pt></numLit></cat><val>)" +
             points("numLit", {"1", "2", "3"}) + "</val>",
         "{#N/A,2025} | {1,2,3}", "<c:cat><c:numLit>" + GENERAL + count(2) + pt(1, "2025") + "</c:numLit>"},
    };
    const auto book = data_book();
    const auto data_of = [](const Chart& c) {
        return c.series.at(0).categories.value_or("-") + " | " + c.series.at(0).values;
    };
    for (const auto& c : cases) {
        const std::string part = "<chartSpace><chart><plotArea><" + c.group + "><ser>" + c.ser +
                                 "</ser><axId val=\"1\"/><axId val=\"2\"/></" + c.group + "></plotArea></chart></chartSpace>";
        const auto read = chart::read_chart(*xml::parse(part), {});
        ASSERT_TRUE(read) << c.ser;
        ASSERT_EQ(data_of(*read), c.want) << c.ser;
        const std::string written = chart::write_chart(book, 0, *read);
        EXPECT_NE(written.find(c.written), std::string::npos) << written;
        const auto back = chart::read_chart(*xml::parse(written), {});
        ASSERT_TRUE(back) << written;
        EXPECT_EQ(data_of(*back), c.want) << written;
    }
}
