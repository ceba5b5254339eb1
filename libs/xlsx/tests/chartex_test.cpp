/*
 * Charts built by hand over a small workbook go through the writer, and the tests compare the
 * whole part text and the list of formulas it fills. The part holds numbered names such as
 * _xlchart.v1.0 in place of formulas, so a part and its list belong together: N is a position in
 * the list. The written part is then parsed, read and flattened by describe into one line to
 * compare. The reader tests run the other way, from XML fragments wrapped by read, and the last
 * test closes the loop by writing a chart, reading it and writing it again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/chartex/read.h"
#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/sheet_write/write_sheet.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/xml/parse.h"
#include "show_chart.h"

// Extended chart parts (histogram, waterfall, funnel, treemap, sunburst, box and
// whisker): written with their data names and derived colours, and read back from our
// parts and from parts as other programs write them.
using namespace orlith_xlsx;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::Series;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;
using orlith_xlsx::testing::opt;
using orlith_xlsx::testing::show;

namespace {

// Data: A1:A4 "a" to "d", B1:B4 5, -3, 0, -1, C1 "Region", D1 #N/A, E1:E7 1 to 7,
// Q1 7. Other: empty. Theme colour 5 is 123456.
Workbook data_book() {
    auto book = Workbook::make();
    // An unlikely value, so that a theme colour resolved to RGB would show up as 123456. The
    // expected parts hold accent2 for theme colour 5 instead, since the writer keeps the
    // reference: theme colours 4 and 5 come out as accent1 and accent2.
    book.theme.colors[5] = 0x123456;
    Sheet& data = *book.sheet_mut(0);
    data.name = "Data";
    // The negatives sit at positions 1 and 3, with a zero between them. A waterfall therefore gets
    // its own points at idx 1 and 3, and the zero shows that the test is below zero, not zero or
    // less.
    const double numbers[] = {5, -3, 0, -1};
    for (std::uint32_t row = 0; row < 4; ++row) {
        data.cells.set(row, 0, Cell{Value::from(std::string(1, char('a' + row))), {}, 0});
        data.cells.set(row, 1, Cell{Value::number(numbers[row]), {}, 0});
    }
    data.cells.set(0, 2, Cell{Value::from("Region"), {}, 0});
    data.cells.set(0, 3, Cell{Value::error(CellError::NA), {}, 0});
    for (std::uint32_t row = 0; row < 7; ++row) data.cells.set(row, 4, Cell{Value::number(row + 1), {}, 0});
    // Column 16 counted from zero is Q, so a series named Q1 without quotes is a reference to this
    // cell and its cached text is 7.
    data.cells.set(0, 16, Cell{Value::number(7), {}, 0});
    // The second sheet gives the tests of shared numbering a place for more charts, and makes
    // Data:Other a range over two real sheets.
    book.sheets.push_back(SheetHandle(Sheet::make("Other")));
    return book;
}

// The arguments run values, categories, name, colour. The writer numbers the formulas in another
// order, categories before values before name, so expected lists do not follow the order of a call
// here.
Series series(std::string values, std::optional<std::string> categories = std::nullopt,
              std::optional<std::string> name = std::nullopt, std::optional<Color> color = std::nullopt) {
    Series s;
    s.values = std::move(values);
    s.categories = std::move(categories);
    s.name = std::move(name);
    s.color = color;
    return s;
}

// Fields not set here keep the defaults of Chart. The expected descriptions rely on this, for
// example for "None" as the legend.
Chart chart_of(ChartKind kind, std::uint32_t id, std::vector<Series> list) {
    Chart c;
    c.kind = kind;
    c.id = id;
    c.series = std::move(list);
    return c;
}

// The kind, legend, flags, style, titles and every series, "|" before each.
std::string describe(const std::optional<Chart>& chart) {
    // The chart id and the colours of single points are not in the description, so a mistake in
    // them shows only when the part text is compared.
    if (!chart) return "none";
    std::string out = std::string(name(chart->kind)) + " " + std::string(name(chart->legend));
    if (chart->data_labels) out += " labels";
    if (chart->gridlines) out += " grid";
    out += " style=" + std::to_string(chart->style) + " title=" + opt(chart->title) + " x=" + opt(chart->x_title) +
           " y=" + opt(chart->y_title);
    // A missing name or category shows as "-", while empty values show as nothing. A series with
    // no data at all is thus " | - - ", with a blank at the end that the expected strings must
    // keep.
    for (const auto& s : chart->series) out += " | " + show(s);
    return out;
}

// Ends inside the open cx:chartData element. A case adds its data entries, closes that element and
// opens cx:chart, which TAIL then closes.
const std::string HEAD = std::string(xml::DECLARATION) +
                         "<cx:chartSpace xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                         "xmlns:cx=\"http://schemas.microsoft.com/office/drawing/2014/chartex\"><cx:chartData>";
// Must stay above TAIL and GRIDLINES: objects at namespace scope in one source file are
// initialised in order of definition, and both copy this text when they are built.
const std::string GREY = "<a:schemeClr val=\"tx1\"><a:lumMod val=\"25000\"/><a:lumOff val=\"75000\"/></a:schemeClr>";
const std::string TAIL = "</cx:chart><cx:spPr><a:solidFill><a:schemeClr val=\"bg1\"/></a:solidFill><a:ln w=\"9525\">"
                         "<a:solidFill>" + GREY + "</a:solidFill></a:ln></cx:spPr></cx:chartSpace>";
const std::string GRIDLINES =
    "<cx:majorGridlines><cx:spPr><a:ln w=\"9525\"><a:solidFill>" + GREY +
    "</a:solidFill></a:ln></cx:spPr></cx:majorGridlines>";

std::string accent(int n) { return "<a:schemeClr val=\"accent" + std::to_string(n) + "\"/>"; }
std::string fill(const std::string& color) { return "<cx:spPr><a:solidFill>" + color + "</a:solidFill></cx:spPr>"; }
// The point index counts from 0 and the accent from 1, so the first tile of a treemap is point(0,
// 1).
std::string point(int idx, int accent_number) {
    return "<cx:dataPt idx=\"" + std::to_string(idx) + "\">" + fill(accent(accent_number)) + "</cx:dataPt>";
}
// N is the place of the formula in the list that the writer fills, counted from 0. The row
// direction is set for a range that runs along a single row.
std::string f(int n, bool by_row = false) {
    return std::string(by_row ? "<cx:f dir=\"row\">" : "<cx:f>") + "_xlchart.v1." + std::to_string(n) + "</cx:f>";
}
// An empty formula gives a literal text, which has just the cx:v element. With a formula, cx:v
// holds what the linked cell shows at the time of writing.
std::string tx(const std::string& formula, const std::string& shown) {
    return "<cx:tx><cx:txData>" + formula + "<cx:v>" + shown + "</cx:v></cx:txData></cx:tx>";
}
// The form of an axis title. The chart title also carries pos, align and overlay attributes, so
// the histogram case spells it out.
std::string title(const std::string& text) { return "<cx:title>" + tx("", text) + "</cx:title>"; }
std::string legend(const std::string& pos) { return "<cx:legend pos=\"" + pos + "\" align=\"ctr\" overlay=\"0\"/>"; }
// The last group of the id is the chart id in eight hex digits followed by the series position in
// four. Chart 42, first series, gives 0000002A0000.
std::string series_open(const std::string& layout, const std::string& unique) {
    return "<cx:series layoutId=\"" + layout + "\" uniqueId=\"{00000000-0000-0000-0000-" + unique + "}\">";
}

struct KindCase {
    Chart chart;
    std::string part;
    // Entry N is the text behind _xlchart.v1.N in the part, so both the order and the number of
    // entries matter.
    std::vector<std::string> formulas;
    // Describes the chart as read from the part alone. The numbered names stay as they are, since
    // nothing puts the formulas back in their place.
    std::string read_back;
};

std::vector<KindCase> one_chart_per_kind() {
    std::vector<KindCase> cases;

    // A histogram makes its own bins, so the categories given here are not written: the data entry
    // has just a val dimension, and the values take number 0 and the name number 1. The empty x
    // title yields no title element and reads back as missing, while the chart title shows the
    // escaping of angle brackets.
    Chart histogram = chart_of(ChartKind::Histogram, 1, {series("Data!B1:B4", "Data!A1:A4", "Q1")});
    histogram.title = "Sales <2024>";
    histogram.x_title = "";
    histogram.y_title = "Count";
    histogram.gridlines = true;
    histogram.legend = LegendPos::Bottom;
    cases.push_back(
        {histogram,
         HEAD + "<cx:data id=\"0\"><cx:numDim type=\"val\">" + f(0) +
             "</cx:numDim></cx:data></cx:chartData><cx:chart>" +
             "<cx:title pos=\"t\" align=\"ctr\" overlay=\"0\">" + tx("", "Sales &lt;2024&gt;") + "</cx:title>" +
             "<cx:plotArea><cx:plotAreaRegion>" + series_open("clusteredColumn", "000000010000") + tx(f(1), "7") +
             fill(accent(1)) + "<cx:dataId val=\"0\"/><cx:layoutPr><cx:binning intervalClosed=\"r\"/></cx:layoutPr>"
             "</cx:series></cx:plotAreaRegion><cx:axis id=\"0\"><cx:catScaling gapWidth=\"0\"/><cx:tickLabels/>"
             "</cx:axis><cx:axis id=\"1\"><cx:valScaling/>" + title("Count") + GRIDLINES +
             "<cx:tickLabels/></cx:axis></cx:plotArea>" + legend("b") + TAIL,
         {"Data!B1:B4", "Q1"},
         "Histogram Bottom grid style=2 title=Sales <2024> x=- y=Count | _xlchart.v1.1 - _xlchart.v1.0"});

    // The name is a quoted text with blanks around it. The quotes and outer blanks go, the rest is
    // written as a literal, and so the list has two formulas and not three. The series is in
    // accent1 and its negatives, points 1 and 3, are in accent2.
    cases.push_back(
        {chart_of(ChartKind::Waterfall, 42, {series("Data!B1:B4", "Data!A1:A4", "  \"Q2 plan\" ")}),
         HEAD + "<cx:data id=\"0\"><cx:strDim type=\"cat\">" + f(0) + "</cx:strDim><cx:numDim type=\"val\">" + f(1) +
             "</cx:numDim></cx:data></cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion>" +
             series_open("waterfall", "0000002A0000") + tx("", "Q2 plan") + fill(accent(1)) + point(1, 2) +
             point(3, 2) + "<cx:dataId val=\"0\"/></cx:series></cx:plotAreaRegion><cx:axis id=\"0\"><cx:catScaling "
             "gapWidth=\"0.5\"/><cx:tickLabels/></cx:axis><cx:axis id=\"1\"><cx:valScaling/><cx:tickLabels/>"
             "</cx:axis></cx:plotArea>" + TAIL,
         {"Data!A1:A4", "Data!B1:B4"},
         "Waterfall None style=2 title=- x=- y=- | Q2 plan _xlchart.v1.0 _xlchart.v1.1"});

    // B1:E1 lies along one row, so its formula element gets dir="row". A funnel has a category
    // axis but no value axis, which leaves no place for the y title and the gridlines: both are
    // dropped on writing and are missing from the description.
    Chart funnel =
        chart_of(ChartKind::Funnel, 3, {series("Data!B1:E1", "Data!A1:A4", std::nullopt, Color::Rgb(0x00B050))});
    funnel.data_labels = true;
    funnel.x_title = "Stage";
    funnel.y_title = "no value axis to hold it";
    funnel.gridlines = true;
    funnel.legend = LegendPos::Right;
    cases.push_back(
        {funnel,
         HEAD + "<cx:data id=\"0\"><cx:strDim type=\"cat\">" + f(0) + "</cx:strDim><cx:numDim type=\"val\">" +
             f(1, true) + "</cx:numDim></cx:data></cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion>" +
             series_open("funnel", "000000030000") + fill("<a:srgbClr val=\"00B050\"/>") +
             "<cx:dataLabels><cx:visibility seriesName=\"0\" categoryName=\"0\" value=\"1\"/></cx:dataLabels>"
             "<cx:dataId val=\"0\"/></cx:series></cx:plotAreaRegion><cx:axis id=\"0\"><cx:catScaling "
             "gapWidth=\"0.06\"/>" + title("Stage") + "<cx:tickLabels/></cx:axis></cx:plotArea>" + legend("r") + TAIL,
         {"Data!A1:A4", "Data!B1:E1"},
         "Funnel Right labels style=2 title=- x=Stage y=- | - _xlchart.v1.0 _xlchart.v1.1 color=rgb 00B050"});

    // The values go into a dimension of type size here, not val. Seven values run past the six
    // accents, so point 6 wraps round to accent1 (6 % 6 + 1 = 1). There are no axes, and the x
    // title is lost with them.
    Chart treemap = chart_of(ChartKind::Treemap, 4, {series("Data!E1:E7", "Data!A1:A4", "Data!C1")});
    treemap.legend = LegendPos::Left;
    treemap.x_title = "no axes";
    cases.push_back(
        {treemap,
         HEAD + "<cx:data id=\"0\"><cx:strDim type=\"cat\">" + f(0) + "</cx:strDim><cx:numDim type=\"size\">" + f(1) +
             "</cx:numDim></cx:data></cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion>" +
             series_open("treemap", "000000040000") + tx(f(2), "Region") + fill(accent(1)) + point(0, 1) +
             point(1, 2) + point(2, 3) + point(3, 4) + point(4, 5) + point(5, 6) + point(6, 1) +
             "<cx:dataId val=\"0\"/><cx:layoutPr><cx:parentLabelLayout val=\"overlapping\"/></cx:layoutPr>"
             "</cx:series></cx:plotAreaRegion></cx:plotArea>" + legend("l") + TAIL,
         {"Data!A1:A4", "Data!E1:E7", "Data!C1"},
         "Treemap Left style=2 title=- x=- y=- | _xlchart.v1.2 _xlchart.v1.0 _xlchart.v1.1"});

    // An automatic colour is written as the default accent with each tile in its own
    // accent, and so reads as none.
    Chart sunburst = chart_of(ChartKind::Sunburst, 5, {series("Data!E1:E3", std::nullopt, "Data!D1", Color::Auto())});
    sunburst.legend = LegendPos::Top;
    // Three values give three coloured tiles. The name points at an error cell, whose error text
    // is cached like any other shown value.
    cases.push_back(
        {sunburst,
         HEAD + "<cx:data id=\"0\"><cx:numDim type=\"size\">" + f(0) + "</cx:numDim></cx:data></cx:chartData>"
             "<cx:chart><cx:plotArea><cx:plotAreaRegion>" + series_open("sunburst", "000000050000") +
             tx(f(1), "#N/A") + fill(accent(1)) + point(0, 1) + point(1, 2) + point(2, 3) +
             "<cx:dataId val=\"0\"/></cx:series></cx:plotAreaRegion>"
             "</cx:plotArea>" + legend("t") + TAIL,
         {"Data!E1:E3", "Data!D1"},
         "Sunburst Top style=2 title=- x=- y=- | _xlchart.v1.1 - _xlchart.v1.0"});

    // Both series are written in accent2 for different reasons: the first has theme colour 5, the
    // second has no colour and takes the default of position 1. On reading, accent2 differs from
    // the default at position 0 and is kept, but equals it at position 1 and is dropped. The id
    // fills all eight digits, which a signed conversion would get wrong. Both series also have
    // their own data entry, and the dataId must name it.
    Chart box = chart_of(ChartKind::BoxWhisker, 0xABCDEF12,
                         {series("Data!B1:B4", std::nullopt, std::nullopt, Color::Theme(5, 0)), series("Data!E1:E7")});
    box.gridlines = true;
    box.title = "";
    box.y_title = "";
    box.legend = LegendPos::Bottom;
    const std::string box_layout =
        "<cx:layoutPr><cx:visibility meanLine=\"0\" meanMarker=\"1\" nonoutliers=\"0\" outliers=\"1\"/>"
        "<cx:statistics quartileMethod=\"exclusive\"/></cx:layoutPr>";
    // Box and whisker series repeat their fill colour in an outline, unlike the other kinds here,
    // so fill cannot be used for them.
    const auto outlined = [](const std::string& color) {
        return "<cx:spPr><a:solidFill>" + color + "</a:solidFill><a:ln w=\"9525\"><a:solidFill>" + color +
               "</a:solidFill></a:ln></cx:spPr>";
    };
    cases.push_back(
        {box,
         HEAD + "<cx:data id=\"0\"><cx:numDim type=\"val\">" + f(0) + "</cx:numDim></cx:data><cx:data id=\"1\">"
             "<cx:numDim type=\"val\">" + f(1) + "</cx:numDim></cx:data></cx:chartData><cx:chart><cx:plotArea>"
             "<cx:plotAreaRegion>" + series_open("boxWhisker", "ABCDEF120000") +
             outlined(accent(2)) + "<cx:dataId val=\"0\"/>" + box_layout + "</cx:series>" +
             series_open("boxWhisker", "ABCDEF120001") + outlined(accent(2)) + "<cx:dataId val=\"1\"/>" + box_layout +
             "</cx:series></cx:plotAreaRegion><cx:axis id=\"0\"><cx:catScaling gapWidth=\"1\"/><cx:tickLabels/>"
             "</cx:axis><cx:axis id=\"1\"><cx:valScaling/>" + GRIDLINES + "<cx:tickLabels/></cx:axis></cx:plotArea>" +
             legend("b") + TAIL,
         {"Data!B1:B4", "Data!E1:E7"},
         "BoxWhisker Bottom grid style=2 title=- x=- y=- | - - _xlchart.v1.0 color=theme 5 0 | - - _xlchart.v1.1"});
    return cases;
}

}  // namespace

TEST(ChartexWrite, OnePartPerKindWithItsFormulasAndReadBack) {
    const auto book = data_book();
    for (const auto& c : one_chart_per_kind()) {
        // A fresh list for each chart, because numbering goes on from whatever the list already
        // holds and the expected parts start at 0.
        std::vector<std::string> formulas;
        const std::string part = chartex::write_chartex(book, 0, c.chart, formulas);
        EXPECT_EQ(part, c.part) << name(c.chart.kind);
        EXPECT_EQ(formulas, c.formulas) << name(c.chart.kind);
        const auto root = xml::parse(part);
        // Stops the test here, since the root is dereferenced on the next line.
        ASSERT_TRUE(root) << name(c.chart.kind);
        EXPECT_EQ(describe(chartex::read_chartex(*root, {})), c.read_back);
    }
}

// The row direction needs a reference that resolves to one row and more than one column. Sheet
// names match without regard to case, whole rows count and corners may be swapped, as in B3:A3. A
// single cell, a column, an unknown sheet, a range over sheets, a function call and an empty text
// get the plain element.
TEST(ChartexWrite, FormulaElementsNameTheirPlaceInTheList) {
    const auto book = data_book();
    const struct {
        std::string text;
        std::string element;
    } cases[] = {
        {"Data!A1:D1", "<cx:f dir=\"row\">_xlchart.v1.2</cx:f>"},
        {"data!$1:$1", "<cx:f dir=\"row\">_xlchart.v1.2</cx:f>"},
        {"A1", "<cx:f>_xlchart.v1.2</cx:f>"},
        {"A1:A9", "<cx:f>_xlchart.v1.2</cx:f>"},
        {"B3:A3", "<cx:f dir=\"row\">_xlchart.v1.2</cx:f>"},
        {"Nope!A1:D1", "<cx:f>_xlchart.v1.2</cx:f>"},
        {"Data:Other!A1:D1", "<cx:f>_xlchart.v1.2</cx:f>"},
        {"SUM(A1:D1)", "<cx:f>_xlchart.v1.2</cx:f>"},
        {"", "<cx:f>_xlchart.v1.2</cx:f>"},
    };
    for (const auto& c : cases) {
        // Two entries are in the list beforehand, so the new one must be number 2. The text is
        // added as it was given, even when it is empty or names no known sheet.
        std::vector<std::string> formulas = {"x", "y"};
        EXPECT_EQ(chartex::f_xml(book, 0, c.text, formulas), c.element) << c.text;
        EXPECT_EQ(formulas, (std::vector<std::string>{"x", "y", c.text}));
    }
}

TEST(ChartexWrite, DerivedColoursIdsAndEmptyCharts) {
    const auto book = data_book();
    // Five plain series push the coloured waterfall series to position 5. The accent for negatives
    // is the one after the series' default accent, so there it wraps from accent6 to accent1, as
    // (5 + 1) % 6 + 1 = 1, whatever the RGB colour is.
    std::vector<Series> six(6, series("Data!B1:B4"));
    const struct {
        const char* what;
        Chart chart;
        std::vector<std::string> has;
        std::string lacks;
    } cases[] = {
        {"waterfall series 5: negatives in accent1 whatever its colour",
         chart_of(ChartKind::Waterfall, 0,
                  {six[0], six[1], six[2], six[3], six[4], series("Data!B1:B4", {}, {}, Color::Rgb(1))}),
         {series_open("waterfall", "000000000005") + fill("<a:srgbClr val=\"000001\"/>") + point(1, 1) + point(3, 1) +
          "<cx:dataId val=\"5\"/>"},
         ""},
        {"treemap with an automatic colour: each tile its own accent",
         chart_of(ChartKind::Treemap, 0, {series("Data!E1:E7", {}, {}, Color::Auto())}),
         {fill(accent(1)) + point(0, 1) + point(1, 2), point(6, 1) + "<cx:dataId"}, ""},
        {"treemap in its default accent", chart_of(ChartKind::Treemap, 0, {series("Data!E1:E7", {}, {}, Color::Theme(4, 0))}),
         {fill(accent(1)) + "<cx:dataId"}, "dataPt"},
        {"sunburst with a colour", chart_of(ChartKind::Sunburst, 0, {series("Data!E1:E7", {}, {}, Color::Rgb(1))}),
         {"<cx:dataId"}, "dataPt"},
        {"waterfall over an unknown sheet", chart_of(ChartKind::Waterfall, 0, {series("Nope!B1:B4")}), {"<cx:dataId"},
         "dataPt"},
        {"no series", chart_of(ChartKind::Funnel, 7, {}),
         {"<cx:chartData></cx:chartData><cx:chart><cx:plotArea><cx:plotAreaRegion></cx:plotAreaRegion>"}, "<cx:series"},
        {"a theme index past the palette is black",
         chart_of(ChartKind::Funnel, 0, {series("A1", {}, {}, Color::Theme(40, 0))}),
         {fill("<a:srgbClr val=\"000000\"/>")}, ""},
    };
    for (const auto& c : cases) {
        std::vector<std::string> formulas;
        const std::string part = chartex::write_chartex(book, 0, c.chart, formulas);
        std::size_t at = 0;
        for (const auto& piece : c.has) {
            // Each search starts where the previous piece was found, so the pieces must appear in
            // the order listed. After a miss the position is npos, and the pieces that follow fail
            // as well.
            at = part.find(piece, at);
            EXPECT_NE(at, std::string::npos) << c.what << ": " << piece;
        }
        // An empty string is found at position 0 of any text, so an empty entry has to skip the
        // check.
        if (!c.lacks.empty()) {
            EXPECT_EQ(part.find(c.lacks), std::string::npos) << c.what;
        }
    }

    // A chart without series is written whole but has nothing to read back.
    std::vector<std::string> none;
    const auto empty = xml::parse(chartex::write_chartex(book, 0, chart_of(ChartKind::Funnel, 7, {}), none));
    ASSERT_TRUE(empty);
    EXPECT_EQ(describe(chartex::read_chartex(*empty, {})), "none");

    // The unique id holds the position in as many digits as it needs.
    Chart wide = chart_of(ChartKind::Histogram, 42, std::vector<Series>(65'537, series("")));
    std::vector<std::string> formulas;
    const std::string part = chartex::write_chartex(book, 0, wide, formulas);
    EXPECT_NE(part.find("uniqueId=\"{00000000-0000-0000-0000-0000002A0001}\""), std::string::npos);
    EXPECT_NE(part.find("uniqueId=\"{00000000-0000-0000-0000-0000002A10000}\""), std::string::npos);
    // Empty values still take an entry each, so the numbers stay in step with the series.
    EXPECT_EQ(formulas.size(), 65'537u);
}

TEST(ChartexWrite, TwoSheetsOfOneSaveShareTheNameNumbers) {
    auto book = data_book();
    book.sheet_mut(0)->charts.push_back(
        chart_of(ChartKind::Waterfall, 1, {series("Data!B1:B4", "Data!A1:A4", "Data!C1")}));
    book.sheet_mut(1)->charts.push_back(chart_of(ChartKind::Funnel, 2, {series("E1:E3", "Data!A1:A3")}));
    book.sheet_mut(1)->charts.push_back(chart_of(ChartKind::Line, 3, {series("E1:E3")}));
    write::Out out;
    // Both calls append to the same Out. The waterfall on the first sheet takes names 0 to 2, so
    // the funnel on the second starts at 3. The line chart is an ordinary chart part and adds
    // nothing, which is why E1:E3 is in the list once.
    sheet_write::write_sheet(book, 0, true, out);
    sheet_write::write_sheet(book, 1, false, out);
    EXPECT_EQ(out.chart_formulas,
              (std::vector<std::string>{"Data!A1:A4", "Data!B1:B4", "Data!C1", "Data!A1:A3", "E1:E3"}));
    std::string second;
    // If no part has this name the text stays empty, the search below finds nothing and the test
    // fails.
    for (const auto& part : out.parts) {
        if (part.name == "xl/charts/chartEx2.xml") second = part.bytes;
    }
    EXPECT_NE(second.find("<cx:strDim type=\"cat\">" + f(3) + "</cx:strDim><cx:numDim type=\"val\">" + f(4)),
              std::string::npos)
        << second;
}

TEST(ChartexWrite, StyleAndColourParts) {
    const auto style = xml::parse(chartex::style_xml());
    ASSERT_TRUE(style);
    EXPECT_EQ(style->attr("id"), "201");
    const std::vector<std::string> entries = {
        "axisTitle",     "categoryAxis",  "chartArea",      "dataLabel",        "dataLabelCallout", "dataPoint",
        "dataPoint3D",   "dataPointLine", "dataPointMarker", "dataPointMarkerLayout", "dataPointWireframe",
        "dataTable",     "downBar",       "dropLine",       "errorBar",         "floor",            "gridlineMajor",
        "gridlineMinor", "hiLoLine",      "leaderLine",     "legend",           "plotArea",         "plotArea3D",
        "seriesAxis",    "seriesLine",    "title",          "trendline",        "trendlineLabel",   "upBar",
        "valueAxis",     "wall"};
    // Compared as a list, so the order of the entries is checked along with their presence.
    std::vector<std::string> names;
    for (const auto& entry : style->children) names.push_back(entry.name);
    EXPECT_EQ(names, entries);
    const std::string text = chartex::style_xml();
    // dataPointMarkerLayout is the odd entry: it holds a symbol and a size where its neighbours
    // hold references to line, fill, effect and font.
    EXPECT_NE(text.find("<cs:dataPointMarker><cs:lnRef idx=\"0\"/><cs:fillRef idx=\"0\"/><cs:effectRef idx=\"0\"/>"
                        "<cs:fontRef idx=\"minor\"><a:schemeClr val=\"tx1\"/></cs:fontRef></cs:dataPointMarker>"
                        "<cs:dataPointMarkerLayout symbol=\"circle\" size=\"5\"/><cs:dataPointWireframe>"),
              std::string::npos);
    EXPECT_EQ(chartex::colors_xml(),
              std::string(xml::DECLARATION) +
                  "<cs:colorStyle xmlns:cs=\"http://schemas.microsoft.com/office/drawing/2012/chartStyle\" "
                  "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" meth=\"cycle\" id=\"10\">" +
                  accent(1) + accent(2) + accent(3) + accent(4) + accent(5) + accent(6) +
                  "<cs:variation/></cs:colorStyle>");
}

namespace {

// Two data entries as other programs write them: "=" and spaces around the formulas.
const std::string DATA =
    "<cx:data id=\"0\"><cx:strDim type=\"cat\"><cx:f> =Sheet1!$A$2:$A$5 </cx:f><cx:lvl ptCount=\"0\"/></cx:strDim>"
    "<cx:numDim type=\"val\"><cx:f>Sheet1!$B$2:$B$5</cx:f></cx:numDim></cx:data>"
    "<cx:data id=\"1\"><cx:numDim type=\"x\"><cx:f>Sheet1!$C$2:$C$5</cx:f></cx:numDim>"
    "<cx:numDim type=\"size\"><cx:f>_xlchart.v1.9</cx:f></cx:numDim></cx:data>";

// The data id need not match an entry in DATA, and some cases use that. The inner elements come
// after dataId although the writer puts colours before it, so the reader must not depend on their
// order.
std::string series_el(const std::string& layout, const std::string& data_id, const std::string& inner = "") {
    return "<cx:series layoutId=\"" + layout + "\"><cx:dataId val=\"" + data_id + "\"/>" + inner + "</cx:series>";
}

std::string solid(const std::string& color) { return "<cx:spPr><a:solidFill>" + color + "</a:solidFill></cx:spPr>"; }

// The second argument lands before the plot area, where title and legend belong, and the third
// after the plot area region, where the axes are. The namespace names are arbitrary, so the
// results cannot hang on the real ones.
std::string read(const std::string& region, const std::string& chart_more = "", const std::string& plot_more = "") {
    const auto root = xml::parse(
        "<cx:chartSpace xmlns:cx=\"urn:cx\" xmlns:a=\"urn:a\"><cx:chartData>" + DATA + "</cx:chartData><cx:chart>" +
        chart_more + "<cx:plotArea><cx:plotAreaRegion>" + region + "</cx:plotAreaRegion>" + plot_more +
        "</cx:plotArea></cx:chart></cx:chartSpace>");
    // An ASSERT macro returns without a value and does not compile in a function that returns a
    // string, hence the check followed by a fallback text.
    EXPECT_TRUE(root);
    return root ? describe(chartex::read_chartex(*root, {})) : "unparsed";
}

const std::string COLUMN = series_el("clusteredColumn", "0");
const std::string NO_TITLES = " style=2 title=- x=- y=-";
// The "=" and the blanks around the category formula in DATA are gone here, because the reader
// strips them.
const std::string COLUMN_DATA = " | - Sheet1!$A$2:$A$5 Sheet1!$B$2:$B$5";
const std::string ONE_COLUMN = "Histogram None" + NO_TITLES + COLUMN_DATA;

// Takes the raw content of txData, so a case can give a formula with cached words, a formula alone
// or nothing.
std::string titled(const std::string& txdata) {
    return "<cx:title><cx:tx><cx:txData>" + txdata + "</cx:txData></cx:tx></cx:title>";
}

}  // namespace

// Pareto lines are skipped and take no position: in the accents case, the first accent2 after the
// line is at position 1 and drops as the default, while the next, at position 2, is kept as theme
// 5. A first series of an unsupported layout, or a later one without layoutId, rejects the whole
// chart. Data is found by id, and in entry 1 the x dimension serves as categories and the size
// dimension as values.
TEST(ChartexRead, PartsOfOtherProducers) {
    // A legend whose pos is missing or unknown, such as "top", counts as Right, while no legend
    // element means None. Axis 0 gives the x title and axis 1 the y title, in whatever order they
    // come. Text runs are joined and paragraphs are parted by a newline, so an empty second
    // paragraph leaves one at the end. A linked title without cached words falls back to its
    // formula, and an empty txData gives no title.
    const struct {
        const char* what;
        std::string got;
        std::string want;
    } cases[] = {
        {"pareto", read(COLUMN + series_el("paretoLine", "1")), ONE_COLUMN},
        {"region map", read(series_el("regionMap", "0")), "none"},
        {"a later series without layoutId", read(COLUMN + "<cx:series><cx:dataId val=\"1\"/></cx:series>"), "none"},
        {"no series kept", read(series_el("paretoLine", "1")), "none"},
        {"no plotAreaRegion", [] {
             // Built by hand because read puts a plotAreaRegion into every part it makes.
             const auto root = xml::parse("<cx:chartSpace><cx:chart><cx:plotArea/></cx:chart></cx:chartSpace>");
             return root ? describe(chartex::read_chartex(*root, {})) : "unparsed";
         }(),
         "none"},
        {"the first kind wins", read(series_el("sunburst", "1") + COLUMN),
         "Sunburst None" + NO_TITLES + " | - Sheet1!$C$2:$C$5 _xlchart.v1.9" + COLUMN_DATA},
        {"dataId matching no entry", read(series_el("funnel", "7") + "<cx:series layoutId=\"funnel\"/>"),
         "Funnel None" + NO_TITLES + " | - -  | - - "},
        {"positional accents drop, others stay",
         read(series_el("waterfall", "0", solid("<a:schemeClr val=\"accent1\"/>")) +
              series_el("paretoLine", "1", solid("<a:schemeClr val=\"accent5\"/>")) +
              series_el("waterfall", "0", solid("<a:schemeClr val=\"accent2\"/>")) +
              series_el("waterfall", "0", solid("<a:schemeClr val=\"accent2\"/>")) +
              series_el("waterfall", "0", solid("<a:srgbClr val=\"C00000\"/>"))),
         "Waterfall None" + NO_TITLES + COLUMN_DATA + COLUMN_DATA + COLUMN_DATA + " color=theme 5 0" + COLUMN_DATA +
             " color=rgb C00000"},
        {"the default accents cycle after six series", [] {
             std::string region;
             // Id 9 matches no data entry, so the colours are all that could show. The seventh
             // series (k = 6) is in accent1 again, and it drops only if the reader's defaults wrap
             // after six.
             for (int k = 0; k < 7; ++k) region += series_el("funnel", "9", solid(accent(k % 6 + 1)));
             return read(region);
         }(),
         "Funnel None" + NO_TITLES + " | - -  | - -  | - -  | - -  | - -  | - -  | - - "},
        {"legend top", read(COLUMN, "<cx:legend pos=\"top\"/>"), "Histogram Right" + NO_TITLES + COLUMN_DATA},
        {"legend l", read(COLUMN, "<cx:legend pos=\"l\"/>"), "Histogram Left" + NO_TITLES + COLUMN_DATA},
        {"legend without pos", read(COLUMN, "<cx:legend/>"), "Histogram Right" + NO_TITLES + COLUMN_DATA},
        {"data labels on one series",
         read(COLUMN + series_el("clusteredColumn", "0",
                                 "<cx:dataLabels><cx:visibility value=\"1\"/></cx:dataLabels>")),
         "Histogram None labels" + NO_TITLES + COLUMN_DATA + COLUMN_DATA},
        {"axis titles and gridlines",
         read(COLUMN, "",
              "<cx:axis id=\"1\"><cx:title><cx:tx><cx:txData><cx:v>Count</cx:v></cx:txData></cx:tx></cx:title>"
              "</cx:axis><cx:axis id=\"0\"><cx:title><cx:tx><cx:rich><a:p><a:r><a:t>Bins</a:t></a:r><a:r><a:t> "
              "(kg)</a:t></a:r></a:p><a:p/></cx:rich></cx:tx></cx:title></cx:axis><cx:axis id=\"2\">"
              "<cx:majorGridlines/></cx:axis>"),
         "Histogram None grid style=2 title=- x=Bins (kg)\n y=Count" + COLUMN_DATA},
        // Titles show the cached words of a linked cell; series names keep the formula,
        // whose "_xlchart." name the package reader replaces.
        {"linked titles and names",
         read(series_el("clusteredColumn", "0",
                        "<cx:tx><cx:txData><cx:f>=_xlchart.v1.4</cx:f><cx:v>Units</cx:v></cx:txData></cx:tx>"),
              titled("<cx:f>_xlchart.v1.3</cx:f><cx:v>Revenue</cx:v>"),
              "<cx:axis id=\"0\">" + titled("<cx:f> =Sheet1!$A$1</cx:f>") + "</cx:axis><cx:axis id=\"1\">" +
                  titled("") + "</cx:axis>"),
         "Histogram None style=2 title=Revenue x=Sheet1!$A$1 y=- | _xlchart.v1.4 Sheet1!$A$2:$A$5 Sheet1!$B$2:$B$5"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

// A dimension without an f element has no formula and shows as "-", while an empty f is a formula
// that is present but empty. The _xlfn. prefix of the file format is removed, so the text is as a
// user would type it.
TEST(ChartexRead, DimensionFormulas) {
    const struct {
        std::string element;
        std::string want;
    } cases[] = {
        {"<numDim><f> =Sheet1!$B$2:$B$5 </f></numDim>", "Sheet1!$B$2:$B$5"},
        {"<numDim><f>_xlfn.CONCAT(A1)</f></numDim>", "CONCAT(A1)"},
        {"<numDim><lvl/></numDim>", "-"},
        {"<numDim><f/></numDim>", ""},
    };
    for (const auto& c : cases) {
        const auto element = xml::parse(c.element);
        ASSERT_TRUE(element);
        EXPECT_EQ(opt(chartex::formula(*element)), c.want) << c.element;
    }
}

namespace {

// The "_xlchart.v1.N" names of a part read back, taken as the N-th written formula, as
// the package reader takes them.
void name_written_formulas(Chart& chart, const std::vector<std::string>& formulas) {
    const auto replace = [&](std::string& text) {
        for (std::size_t n = 0; n < formulas.size(); ++n) {
            // Matches the whole text, so _xlchart.v1.1 is not found inside _xlchart.v1.10, and a
            // name in quotes is left alone.
            if (text == "_xlchart.v1." + std::to_string(n)) {
                text = formulas[n];
                // Stops after one replacement. Going on could match the text just put in against a
                // later number.
                return;
            }
        }
    };
    for (auto& s : chart.series) {
        replace(s.values);
        if (s.categories) replace(*s.categories);
        if (s.name) replace(*s.name);
    }
}

}  // namespace

// Saved, reopened and saved again, a chart writes the same part and formulas: a quoted
// name that reads as a reference stays text, as does one spelt as a hidden chart name,
// and quotes and blanks in names stay.
TEST(ChartexWrite, EveryKindReadBackWritesTheSamePart) {
    const auto book = data_book();
    // These cover linked and literal names, array constants in place of ranges, empty values,
    // doubled quotes standing for one quote inside a quoted text, and a line break in a name. The
    // last name is spelt like a numbered name and would turn into a formula if it were read back
    // as a reference.
    const std::vector<Series> list = {
        series("Data!B1:B4", "Data!A1:A4", "Data!C1", Color::Rgb(0x00B050)),
        series("Data!E1:E7", std::nullopt, "Q1 \"best\" & <co>", Color::Theme(5, 0)),
        series("{1,2,3}", "{\"a\",\"b\",\"c\"}", "\" Q2 \""),
        series("", std::nullopt, "\"\"\"x\"\" \"\"y\"\"\""),
        series("Data!B1:B4", std::nullopt, "  two\nlines "),
        series("Data!B1:B4", std::nullopt, "_xlchart.v1.1"),
    };
    // Relies on the extended kinds having consecutive values from Histogram to BoxWhisker. A new
    // kind placed between them is tested here without further change.
    for (int k = static_cast<int>(ChartKind::Histogram); k <= static_cast<int>(ChartKind::BoxWhisker); ++k) {
        Chart c = chart_of(static_cast<ChartKind>(k), 0, list);
        c.title = "Sales & <costs>\n2024";
        c.x_title = " ";
        c.y_title = "Amount";
        c.legend = LegendPos::Top;
        c.data_labels = true;
        c.gridlines = true;
        std::vector<std::string> formulas;
        const std::string part = chartex::write_chartex(book, 0, c, formulas);
        const auto root = xml::parse(part);
        ASSERT_TRUE(root) << name(c.kind);
        auto back = chartex::read_chartex(*root, {});
        ASSERT_TRUE(back) << name(c.kind);
        // Has to come before the second write. Otherwise the numbered names themselves would be
        // listed as formulas, and the two lists would differ.
        name_written_formulas(*back, formulas);
        std::vector<std::string> formulas_again;
        // Compares parts and not charts, because what a kind cannot hold, such as the y title of a
        // funnel, is lost in the first write and would make equal parts look different.
        EXPECT_EQ(chartex::write_chartex(book, 0, *back, formulas_again), part) << name(c.kind);
        // The part shows formulas by number alone, so two texts that changed places would be
        // noticed just here.
        EXPECT_EQ(formulas_again, formulas) << name(c.kind);
    }
}
