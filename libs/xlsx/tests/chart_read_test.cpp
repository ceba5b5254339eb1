/*
 * Checks the readers of charts, titles, trendlines and colours against tables that pair a small
 * piece of XML with a short text of what should be read from it. Helpers wrap the piece in the
 * elements it belongs to, parse it, call the reader and flatten the result into one string, so a
 * row compares many fields at once and a failure prints its XML. A word such as "none" or
 * "dropped" stands for a reader that returned nothing. The tests share constant texts but no
 * changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_xlsx/chart/read.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/xml/parse.h"
#include "show_chart.h"

// Chart parts and DrawingML colours as other programs write them, read from small texts.
using namespace orlith_xlsx;
using orlith_xlsx::testing::opt;
using orlith_xlsx::testing::show;

namespace {

// The xml is a fragment that the test wraps in a parent element, not a whole document. The other
// text is what show or one of the helpers below prints for it, so a change of their format changes
// the tables too.
struct Case {
    std::string xml;
    std::string want;
};

// A text that does not parse is recorded as a failure of the test, and an empty element is
// returned so that the remaining rows still run.
xml::El element(const std::string& text) {
    auto root = xml::parse(text);
    EXPECT_TRUE(root) << text;
    return root ? std::move(*root) : xml::El{};
}

// The plot area's children come first; the second text goes after the plot area but still inside
// the chart element.
std::optional<orlith_model::features::Chart> chart_of(const std::string& plot_area, const std::string& more = "") {
    return chart::read_chart(
        element("<chartSpace><chart><plotArea>" + plot_area + "</plotArea>" + more + "</chart></chartSpace>"), {});
}

std::string kind_of(const std::string& plot_area) {
    const auto chart = chart_of(plot_area);
    return chart ? std::string(name(chart->kind)) : "none";
}

// Every series of the chart, "|" between them.
std::string series_of(const std::string& plot_area) {
    const auto chart = chart_of(plot_area);
    if (!chart) return "none";
    // A series prints as name, categories and values with a space between them, and "-" for a
    // missing name or missing categories. "- - " is thus a series with nothing set, and "- C " one
    // that has categories alone. Colour, bubbles, kind and the rest follow when they are set.
    std::string out;
    for (const auto& s : chart->series) out += (out.empty() ? "" : "|") + show(s);
    return out;
}

// The chart's own fields besides its kind and series.
std::string fields_of(const std::string& root_children) {
    // The caller supplies the root's children, not the plot area's, so that a style or pivotSource
    // can stand beside the chart element.
    const auto chart = chart::read_chart(element("<chartSpace>" + root_children + "</chartSpace>"), {});
    if (!chart) return "none";
    // Flags are printed only when set. The style of the file format and the chart's own style are
    // separate numbers: the second is printed as "gallery=" unless it is 1, so a row without that
    // word also claims that reading left it at 1.
    return std::string(name(chart->legend)) + (chart->data_labels ? " labels" : "") +
           (chart->gridlines ? " grid" : "") + " style=" + std::to_string(orlith_model::features::drawn_format_style(*chart)) +
           (chart->style == 1 ? "" : " gallery=" + std::to_string(chart->style)) + " title=" + opt(chart->title) +
           " x=" + opt(chart->x_title) + " y=" + opt(chart->y_title) + " pivot=" + opt(chart->pivot);
}

// The barChart is left open so that a row can add series, labels or further elements before it
// writes the end tag. Axis ids 1 and 2 are what later groups are compared with.
const std::string BAR = "<barChart><ser><val><numRef><f>A1:A3</f></numRef></val></ser><axId val=\"1\"/><axId val=\"2\"/>";
// Here the barChart is closed, but plotArea and chart are still open; a row closes them and can
// put a legend between the two end tags. It must stay below BAR, since constants of one source
// file are initialised in order of definition.
const std::string PLOT = "<chart><plotArea>" + BAR + "</barChart>";
// The leading space is part of the text, because it follows the legend's name and the flags.
const std::string DEFAULTS = " style=2 title=- x=- y=- pivot=-";

}  // namespace

TEST(DmlColor, ReadsRgbSystemAndSchemeColours) {
    // An RGB colour wins over a scheme colour wherever it stands, and eight digits lose their
    // first two. An element without a usable attribute, such as srgbClr without val or sysClr
    // without lastClr, passes on to the scheme colour, but a malformed val such as "red" ends the
    // search with none. Scheme names are case-sensitive and map to theme slots: bg1 and lt1 to 0,
    // tx1 to 1, dk2 and tx2 to 3, accent1 to 4, accent6 to 9, hlink to 10, folHlink to 11.
    const Case cases[] = {
        {R"(<srgbClr val="FF0000"/>)", "rgb FF0000"},
        {R"(<srgbClr val="80FF0000"/>)", "rgb FF0000"},
        {R"(<srgbClr/><schemeClr val="accent1"/>)", "theme 4 0"},
        {R"(<srgbClr val="red"/><schemeClr val="accent1"/>)", "none"},
        {R"(<schemeClr val="phClr"/>)", "none"},
        {R"(<schemeClr val="Accent1"/>)", "none"},
        {R"(<schemeClr/>)", "none"},
        {R"(<sysClr val="windowText" lastClr="000000"/>)", "rgb 000000"},
        {R"(<sysClr val="window"/>)", "none"},
        {R"(<sysClr val="window"/><schemeClr val="tx1"/>)", "theme 1 0"},
        {R"(<schemeClr val="tx1"/><srgbClr val="00FF00"/>)", "rgb 00FF00"},
        {"", "none"},
        {R"(<schemeClr val="bg1"/>)", "theme 0 0"},
        {R"(<schemeClr val="lt1"/>)", "theme 0 0"},
        {R"(<schemeClr val="dk2"/>)", "theme 3 0"},
        {R"(<schemeClr val="tx2"/>)", "theme 3 0"},
        {R"(<schemeClr val="accent6"/>)", "theme 9 0"},
        {R"(<schemeClr val="hlink"/>)", "theme 10 0"},
        {R"(<schemeClr val="folHlink"/>)", "theme 11 0"},
        {R"(<a:srgbClr xmlns:a="urn:a" val="0000FF"/>)", "rgb 0000FF"},
    };
    for (const auto& [children, want] : cases) {
        EXPECT_EQ(show(drawing::dml_color(element("<solidFill>" + children + "</solidFill>"), {})), want) << children;
    }
}

// The new workbook's theme: accent 1 is 156082.
TEST(DmlColor, AppliesModifiersInTheirOrder) {
    // A scheme colour stays a theme colour when its modifiers amount to a tint, printed in
    // thousandths: lumMod 75% is -250, and lumMod 60% then lumOff 40% is 400. The same two in
    // reverse order are no tint and give plain RGB. Luminance at 75% scales 156082 to 104862 (21,
    // 96, 130 become 16, 72, 98), while shade works on linear light, so half of FF is BC, not 80.
    // A satMod of 0 leaves the grey midway between the largest and smallest channel: 196 and 68
    // give 132, hex 84.
    const Case cases[] = {
        {R"(<schemeClr val="accent2"><lumMod val="75000"/></schemeClr>)", "theme 5 -250"},
        {R"(<schemeClr val="accent1"><lumMod val="60000"/><lumOff val="40000"/></schemeClr>)", "theme 4 400"},
        {R"(<schemeClr val="accent1"><lumMod val="75000"/><alpha val="50000"/></schemeClr>)", "theme 4 -250"},
        {R"(<schemeClr val="accent1"><lumOff val="40000"/><lumMod val="60000"/></schemeClr>)", "rgb 1E87B7"},
        {R"(<schemeClr val="accent1"><shade val="50000"/></schemeClr>)", "rgb 0C445E"},
        {R"(<srgbClr val="156082"><lumMod val="75000"/></srgbClr>)", "rgb 104862"},
        {R"(<srgbClr val="FF0000"><shade val="50000"/></srgbClr>)", "rgb BC0000"},
        {R"(<srgbClr val="4472C4"><tint val="40000"/></srgbClr>)", "rgb CFD5EA"},
        {R"(<srgbClr val="4472C4"><satMod val="0"/></srgbClr>)", "rgb 848484"},
        {R"(<sysClr val="windowText" lastClr="000000"><lumOff val="50000"/></sysClr>)", "rgb 808080"},
        {R"(<srgbClr val="4472C4"><alpha val="50000"/></srgbClr>)", "rgb 4472C4"},
        {R"(<srgbClr val="FF0000"><lumMod val="half"/><lumMod/></srgbClr>)", "rgb FF0000"},
        {R"(<srgbClr val="FF0000"/><lumMod val="50000"/>)", "rgb FF0000"},
        {R"(<schemeClr val="phClr"><lumMod val="75000"/></schemeClr>)", "none"},
    };
    for (const auto& [children, want] : cases) {
        EXPECT_EQ(show(drawing::dml_color(element("<solidFill>" + children + "</solidFill>"), {})), want) << children;
    }
    // Colours that are no theme tint are resolved against the file's own theme.
    orlith_model::style::Theme theme;
    // Slot 4 is accent1. It gets the colour of the tinted srgbClr row above, so the same CFD5EA
    // must come out; the default theme's 156082 would give another result.
    theme.colors[4] = 0x4472C4;
    const auto shaded = element(R"(<solidFill><schemeClr val="accent1"><tint val="40000"/></schemeClr></solidFill>)");
    EXPECT_EQ(show(drawing::dml_color(shaded, theme)), "rgb CFD5EA");
}

// A hostile file can give one colour any number of modifiers; the readers keep 16.
TEST(DmlColor, KeepsSixteenModifiersAndSaysWhenItDropsMore) {
    // Each modifier gets its own value, 90000 + i, so the test can tell which ones were kept and
    // not just how many.
    const auto fill = [](int mods) {
        std::string children;
        for (int i = 0; i < mods; ++i) children += "<lumMod val=\"" + std::to_string(90000 + i) + "\"/>";
        return R"(<solidFill><srgbClr val="4472C4">)" + children + "</srgbClr></solidFill>";
    };
    const auto kept = drawing::dml_color_with_mods(element(fill(20)));
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->mods.size(), drawing::MAX_COLOR_MODS);
    // The last one kept is i = 15, so the first sixteen stay and the later ones are dropped.
    EXPECT_EQ(kept->mods.back().value, 90015);
    // One modifier over the limit, then exactly at it. The first fill is wrapped in an spPr, which
    // shows that the search also looks below the element it is given.
    EXPECT_TRUE(drawing::drops_color_mods(element("<spPr>" + fill(17) + "</spPr>")));
    EXPECT_FALSE(drawing::drops_color_mods(element(fill(16))));
}

TEST(ChartRead, PlotGroupsGiveTheKind) {
    // Three kinds of series: one that shows a symbol, one that turns it off, and one whose line
    // has no fill. The first two decide between Line and LineMarkers, the third between Scatter
    // and ScatterLines.
    const std::string line_ser = "<ser><marker><symbol val=\"circle\"/></marker></ser>";
    const std::string plain_ser = "<ser><marker><symbol val=\"none\"/></marker></ser>";
    const std::string no_line = "<ser><spPr><ln><noFill/></ln></spPr></ser>";
    // A bar chart is a column chart unless barDir says "bar", and a grouping in the wrong case
    // counts as none. Groups of an unsupported type are skipped and do not make a combo. A line
    // group's marker flag, when present, decides over its series: "0" and "yes" are off, a missing
    // val is on. Without the flag, one series that does not say "none" is enough for markers, and
    // so is having no series. A scatter chart with the lineMarker style loses its lines only if it
    // has series and each one hides its line.
    const Case cases[] = {
        {"<surfaceChart><ser/></surfaceChart><catAx/><valAx/>", "none"},
        {"<layout/><spPr/>", "none"},
        {"<layout/><catAx/><barChart/><valAx/>", "ColumnClustered"},
        {R"(<barChart><barDir val="bar"/><grouping val="percentStacked"/></barChart>)", "BarStacked100"},
        {R"(<barChart><barDir val="col"/><grouping val="percentStacked"/></barChart>)", "ColumnStacked100"},
        {R"(<barChart><grouping val="percentStacked"/></barChart>)", "ColumnStacked100"},
        {R"(<barChart><barDir val="bar"/><grouping val="stacked"/></barChart>)", "BarStacked"},
        {R"(<barChart><barDir val="bar"/><grouping val="Stacked"/></barChart>)", "BarClustered"},
        {R"(<barChart><barDir/><grouping val="stacked"/></barChart>)", "ColumnStacked"},
        {"<bar3DChart/>", "ColumnClustered"},
        {"<ofPieChart/>", "Pie"},
        {"<pie3DChart/>", "Pie"},
        {"<doughnutChart/>", "Doughnut"},
        {R"(<area3DChart><grouping val="stacked"/></area3DChart>)", "AreaStacked"},
        {R"(<areaChart><grouping val="percentStacked"/></areaChart>)", "AreaStacked"},
        {R"(<areaChart><grouping val="standard"/></areaChart>)", "Area"},
        {"<bubbleChart/>", "Bubble"},
        {"<radarChart/>", "Radar"},
        {"<stockChart/>", "Stock"},
        {"<barChart/><lineChart/>", "Combo"},
        {"<barChart/><surfaceChart/>", "ColumnClustered"},
        // Markers: the group flag, then the first series that shows a symbol.
        {R"(<lineChart><marker val="0"/>)" + line_ser + "</lineChart>", "Line"},
        {R"(<lineChart><marker val="1"/>)" + line_ser + "</lineChart>", "LineMarkers"},
        {R"(<lineChart><marker val="yes"/>)" + line_ser + "</lineChart>", "Line"},
        {"<lineChart><marker/>" + line_ser + "</lineChart>", "LineMarkers"},
        {"<lineChart>" + plain_ser + plain_ser + "</lineChart>", "Line"},
        {"<lineChart>" + plain_ser + "<ser/></lineChart>", "LineMarkers"},
        {"<lineChart/>", "LineMarkers"},
        {R"(<lineChart><grouping val="standard"/></lineChart>)", "LineMarkers"},
        {R"(<lineChart><marker val="0"/></lineChart>)", "Line"},
        {R"(<line3DChart><grouping val="percentStacked"/></line3DChart>)", "LineStacked"},
        // Scatter: the style, then whether any series draws its line.
        {R"(<scatterChart><scatterStyle val="lineMarker"/>)" + no_line + no_line + "</scatterChart>", "Scatter"},
        {R"(<scatterChart><scatterStyle val="lineMarker"/>)" + no_line + "<ser/></scatterChart>", "ScatterLines"},
        {R"(<scatterChart><scatterStyle val="lineMarker"/><ser><spPr/></ser></scatterChart>)", "ScatterLines"},
        {R"(<scatterChart><scatterStyle val="marker"/><ser/></scatterChart>)", "Scatter"},
        {R"(<scatterChart><scatterStyle val="lineMarker"/></scatterChart>)", "ScatterLines"},
    };
    for (const auto& [plot_area, want] : cases) EXPECT_EQ(kind_of(plot_area), want) << plot_area;
}

TEST(ChartRead, WithoutAPlotAreaThereIsNoChart) {
    // The reader looks for chartSpace, then chart, then plotArea. The last root has a plot area
    // with a bar chart, but directly under the root, so it is not found.
    for (const char* root : {"<chartSpace/>", "<chartSpace><chart/></chartSpace>",
                             "<chartSpace><plotArea><barChart/></plotArea></chartSpace>"}) {
        EXPECT_FALSE(chart::read_chart(element(root), {})) << root;
    }
}

// Literal points keep the order of the text and ignore idx: points 1, 0 and 2 with values 1, 2 and
// nothing give {1,2}. Cached points need a readable idx, so one without it or with "data 0" is
// left out. An empty numLit is the constant {}, while a ptCount of 0 with no points means no data
// at all; a point that is there still counts, whatever ptCount says.
TEST(ChartRead, SeriesNamesDataAndLooks) {
    const std::string red = R"(<solidFill><srgbClr val="FF0000"/></solidFill>)";
    const std::string blue = R"(<solidFill><srgbClr val="0000FF"/></solidFill>)";
    // A placeholder colour resolves to nothing, so rows can show that the search moves on to the
    // next source. Red and blue tell which source was taken.
    const std::string unreadable = R"(<solidFill><schemeClr val="phClr"/></solidFill>)";
    // The notation is that of series_of. A reference loses one leading "=", so "==B2:B4" keeps the
    // second. A formula wins over its cache, and xVal wins over cat. A smooth without val, or with
    // an unknown word, is on; "0" and "off" turn it off. A trendline without a type is linear,
    // while one of unknown type is left out and its neighbours stay.
    const Case cases[] = {
        {R"(<tx><strRef><f> =Sheet1!$B$1 </f></strRef><v>ignored</v></tx>)", "Sheet1!$B$1 - "},
        {R"(<tx><v>Sales</v></tx>)", "Sales - "},
        {R"(<tx><strRef/><v> Net </v></tx>)", " Net  - "},
        {R"(<tx><v/></tx>)", " - "},
        {"<tx/>", "- - "},
        {"", "- - "},
        // Colour: fill, outline, marker fill; an unreadable one passes to the next.
        {"<spPr>" + red + "<ln>" + blue + "</ln></spPr>", "- -  color=rgb FF0000"},
        {"<spPr><ln>" + blue + "</ln></spPr>", "- -  color=rgb 0000FF"},
        {"<marker><spPr>" + blue + "</spPr></marker>", "- -  color=rgb 0000FF"},
        {"<spPr>" + unreadable + "<ln>" + blue + "</ln></spPr>", "- -  color=rgb 0000FF"},
        {"<spPr>" + unreadable + "</spPr><marker><spPr>" + unreadable + "</spPr></marker>", "- - "},
        // Data: references trimmed of one "=", else literal points as array constants.
        {R"(<cat><numRef><f>=Sheet1!$A$2:$A$4</f></numRef></cat><val><numRef><f>==B2:B4</f></numRef></val>)",
         "- Sheet1!$A$2:$A$4 =B2:B4"},
        {R"(<cat><numRef/><strRef><f>A1:A2</f></strRef></cat><val><multiLvlStrRef><f>C1:D2</f></multiLvlStrRef></val>)",
         "- A1:A2 C1:D2"},
        {R"(<val><numLit><pt idx="1"><v>1</v></pt><pt idx="0"><v>2</v></pt><pt idx="2"/></numLit></val>)", "- - {1,2}"},
        {R"(<val><strLit><pt><v>x</v></pt><pt><v>a"b</v></pt></strLit></val>)", R"(- - {"x","a""b"})"},
        {R"(<val><numLit/></val>)", "- - {}"},
        // Counted empty: no data, as a series without values is saved.
        {R"(<val><numLit><ptCount val="0"/></numLit></val>)", "- - "},
        {R"(<cat><strLit><ptCount val="0"/></strLit></cat>)", "-  "},
        {R"(<val><numLit><ptCount val="0"/><pt idx="0"><v>1</v></pt></numLit></val>)", "- - {1}"},
        {R"(<val><numCache/></val>)", "- - "},
        // A broken point is left out alone; a reference without a formula gives its cache.
        {R"(<val><numLit><pt idx="0"><v>5</v></pt><pt idx="1"><v>x</v></pt><pt idx="2"><v> 7 </v></pt></numLit></val>)",
         "- - {5,7}"},
        {R"(<val><numRef><f></f><numCache><ptCount val="4"/><pt idx="0"><v>5</v></pt><pt><v>9</v></pt>)"
         R"(<pt idx="data 0"><v>8</v></pt><pt idx="2"><v>x</v></pt><pt idx="3"><v>7</v></pt></numCache></numRef></val>)",
         "- - {5,7}"},
        {R"(<cat><strRef><strCache><pt idx="0"><v>a</v></pt><pt><v>b</v></pt><pt idx="2"><v>c</v></pt></strCache>)"
         R"(</strRef></cat>)",
         R"(- {"a","c"} )"},
        {R"(<val><numRef><f>B1:B2</f><numCache><pt idx="0"><v>5</v></pt></numCache></numRef></val>)", "- - B1:B2"},
        {R"(<xVal><strRef><f>A2:A4</f></strRef></xVal><yVal><numRef><f>B2:B4</f></numRef></yVal>)", "- A2:A4 B2:B4"},
        {R"(<xVal><strRef><f>X</f></strRef></xVal><cat><strRef><f>C</f></strRef></cat>)", "- C "},
        {R"(<bubbleSize><numRef><f>C2:C4</f></numRef></bubbleSize>)", "- -  bubbles=C2:C4"},
        {"<smooth/>", "- -  smooth"},
        {R"(<smooth val="0"/>)", "- - "},
        {R"(<smooth val="off"/>)", "- - "},
        {R"(<smooth val="maybe"/>)", "- -  smooth"},
        {R"(<trendline/><trendline><trendlineType val="foo"/></trendline><trendline><trendlineType val="exp"/></trendline>)",
         "- -  [Linear] [Exponential]"},
    };
    for (const auto& [ser, want] : cases) EXPECT_EQ(series_of("<barChart><ser>" + ser + "</ser></barChart>"), want) << ser;
}

// Every series of a combo takes its group's kind, the first group's too.
TEST(ChartRead, ComboGroupsGiveTheirKindAndLaterOnesGoSecondaryOnOtherAxes) {
    // Left open like BAR, so that each row supplies the axis ids, or a marker flag, and the end
    // tag.
    const std::string line = "<lineChart><ser><val><numRef><f>B1:B3</f></numRef></val></ser>";
    const std::string on_first = R"(<axId val="1"/><axId val="2"/></lineChart>)";
    // A later group is compared with the first group's axis ids as an ordered list: 1, 2 is the
    // same pair, while 2, 1 or a lone 1 sends it to the secondary axes. An axId without val is
    // skipped and does not spoil the match. The area group names no axes and goes secondary too.
    // Position in the file decides which group is the first, so in the last row the bars are
    // secondary.
    const Case cases[] = {
        {BAR + "</barChart>" + line + on_first, "- - A1:A3 kind=ColumnClustered|- - B1:B3 kind=LineMarkers"},
        {BAR + "</barChart>" + line + R"(<axId/><axId val="1"/><axId val="2"/></lineChart>)",
         "- - A1:A3 kind=ColumnClustered|- - B1:B3 kind=LineMarkers"},
        {BAR + "</barChart>" + line + R"(<axId val="3"/><axId val="4"/></lineChart>)",
         "- - A1:A3 kind=ColumnClustered|- - B1:B3 kind=LineMarkers secondary"},
        {BAR + "</barChart>" + line + R"(<axId val="2"/><axId val="1"/></lineChart>)",
         "- - A1:A3 kind=ColumnClustered|- - B1:B3 kind=LineMarkers secondary"},
        {BAR + "</barChart>" + line + R"(<axId val="1"/></lineChart>)",
         "- - A1:A3 kind=ColumnClustered|- - B1:B3 kind=LineMarkers secondary"},
        {BAR + "</barChart><catAx/>" + line + R"(<marker val="0"/>)" + on_first + "<areaChart><ser/></areaChart>",
         "- - A1:A3 kind=ColumnClustered|- - B1:B3 kind=Line|- -  kind=Area secondary"},
        {"<lineChart><ser/></lineChart>" + BAR + "</barChart>", "- -  kind=LineMarkers|- - A1:A3 kind=ColumnClustered secondary"},
    };
    for (const auto& [plot_area, want] : cases) EXPECT_EQ(series_of(plot_area), want) << plot_area;
}

TEST(ChartRead, LabelsGridlinesAxesLegendStyleAndPivot) {
    // Closes the plot area but leaves the chart element open, so each row writes that end tag
    // itself.
    const auto plot = [](const std::string& inside) { return "<chart><plotArea>" + inside + "</plotArea>"; };
    const auto titled = [](const std::string& axis, const std::string& pos, const std::string& text) {
        return "<" + axis + R"(><axPos val=")" + pos + R"("/><title><tx><rich><p><r><t>)" + text +
               "</t></r></p></rich></tx></title></" + axis + ">";
    };
    const std::string scatter = "<scatterChart/>";
    // Labels and gridlines are on if any group, series or value axis has them; a showVal without
    // val counts as on, and gridlines of a category axis are not looked at. In a scatter chart an
    // axis at "l" or "r" names y and one at "b" or "t" names x, and the first title found is kept:
    // "X" at the top comes before "B" at the bottom. 4294967296 is one more than 32 bits hold, so
    // it is not a number here. PLOT.substr(7) cuts off "<chart>", which lets a title come before
    // the plot area.
    const Case cases[] = {
        {PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {plot(BAR + R"(<ser><dLbls><showVal val="1"/></dLbls></ser></barChart>)") + "</chart>", "None labels" + DEFAULTS},
        {plot(BAR + R"(<dLbls><showVal val="0"/></dLbls></barChart>)") + "</chart>", "None" + DEFAULTS},
        {plot(BAR + "<dLbls><showVal/></dLbls></barChart>") + "</chart>", "None labels" + DEFAULTS},
        {plot(BAR + "</barChart><lineChart><dLbls><showVal/></dLbls></lineChart>") + "</chart>",
         "None labels" + DEFAULTS},
        {plot(BAR + "</barChart><valAx/><valAx><majorGridlines/></valAx>") + "</chart>", "None grid" + DEFAULTS},
        {plot(BAR + "</barChart><catAx><majorGridlines/></catAx>") + "</chart>", "None" + DEFAULTS},
        // Axis titles: category (or date) and value axes; scatter charts go by position.
        {plot(BAR + "</barChart>" + titled("valAx", "l", "V") + titled("catAx", "b", "C")) + "</chart>",
         "None style=2 title=- x=C y=V pivot=-"},
        {plot(BAR + "</barChart>" + titled("dateAx", "b", "D") + titled("valAx", "l", "V")) + "</chart>",
         "None style=2 title=- x=D y=V pivot=-"},
        {plot(scatter + titled("valAx", "l", "Y") + titled("valAx", "b", "X")) + "</chart>",
         "None style=2 title=- x=X y=Y pivot=-"},
        {plot(scatter + titled("valAx", "r", "Y") + titled("valAx", "t", "X") + titled("valAx", "b", "B")) + "</chart>",
         "None style=2 title=- x=X y=Y pivot=-"},
        {plot(scatter + titled("valAx", "B", "X") + titled("catAx", "b", "C")) + "</chart>", "None" + DEFAULTS},
        // Legend position: one letter, anything else on the right.
        {PLOT + R"(</plotArea><legend><legendPos val="tr"/></legend></chart>)", "Right" + DEFAULTS},
        {PLOT + "</plotArea><legend/></chart>", "Right" + DEFAULTS},
        {PLOT + "</plotArea><legend><legendPos/></legend></chart>", "Right" + DEFAULTS},
        {PLOT + R"(</plotArea><legend><legendPos val="b"/></legend></chart>)", "Bottom" + DEFAULTS},
        {PLOT + R"(</plotArea><legend><legendPos val="t"/></legend></chart>)", "Top" + DEFAULTS},
        {PLOT + R"(</plotArea><legend><legendPos val="l"/></legend></chart>)", "Left" + DEFAULTS},
        // Style: a root child's unsigned 32-bit val, else 2.
        {R"(<style val="abc"/>)" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {R"(<style val="-1"/>)" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {R"(<style val="4294967296"/>)" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {"<style/>" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        // Numbers outside the format's 48 styles are its default; the gallery's style stays ours.
        {R"(<style val="0"/>)" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {R"(<style val="49"/>)" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {R"(<style val="1"/>)" + PLOT + "</plotArea></chart>", "None style=1 title=- x=- y=- pivot=-"},
        {R"(<style val="48"/>)" + PLOT + "</plotArea></chart>", "None style=48 title=- x=- y=- pivot=-"},
        {R"(<style val=" +42 "/>)" + PLOT + "</plotArea></chart>", "None style=42 title=- x=- y=- pivot=-"},
        {R"(<AlternateContent><Choice><style val="7"/></Choice></AlternateContent>)" + PLOT + "</plotArea></chart>",
         "None" + DEFAULTS},
        {R"(<pivotSource><name>  Sheet1!PivotTable1 </name></pivotSource>)" + PLOT + "</plotArea></chart>",
         "None style=2 title=- x=- y=- pivot=Sheet1!PivotTable1"},
        {R"(<pivotSource><name> </name></pivotSource>)" + PLOT + "</plotArea></chart>", "None" + DEFAULTS},
        {"<chart><title><tx><v>Plain</v></tx></title>" + PLOT.substr(7) + "</plotArea></chart>", "None" + DEFAULTS},
        {"<chart><autoTitleDeleted val=\"1\"/><title><tx><rich><p><r><t>T</t></r></p></rich></tx></title>" +
             PLOT.substr(7) + "</plotArea></chart>",
         "None style=2 title=T x=- y=- pivot=-"},
    };
    for (const auto& [root, want] : cases) EXPECT_EQ(fields_of(root), want) << root;
}

TEST(ChartRead, TitlesFromRichTextOrAReference) {
    // Paragraphs are joined by a line break and runs by nothing, so a br or fld between runs adds
    // no text. A rich element, even an empty one, keeps the reference from being tried. For a
    // reference the cached text is the title, and an empty v gives an empty title, which is not
    // the same as none. Without a cached value the formula itself is shown, trimmed of spaces but
    // with its "=", unlike the references of a series.
    const Case cases[] = {
        {"<tx><rich><p><r><t>A</t></r></p><p><r><t>B</t></r><br/><r><t>C</t></r></p></rich></tx>", "A\nBC"},
        {"<tx><rich><bodyPr/><p><pPr/><r><rPr/><t>Sales</t></r><fld><t>x</t></fld></p></rich></tx>", "Sales"},
        {"<tx><rich><p/></rich></tx>", "none"},
        {"<tx><rich><p><r><t/></r></p></rich></tx>", "none"},
        {"<tx><rich/><strRef><f>A1</f></strRef></tx>", "none"},
        {"<tx><strRef><f>=Sheet1!$A$1</f><strCache><pt idx=\"0\"><v>Q1</v></pt></strCache></strRef></tx>", "Q1"},
        {"<tx><strRef><f>=Sheet1!$A$1</f><strCache><pt idx=\"0\"><v/></pt></strCache></strRef></tx>", ""},
        {"<tx><strRef><f> =Sheet1!$A$1 </f><strCache><pt/></strCache></strRef></tx>", "=Sheet1!$A$1"},
        {"<tx><strRef/></tx>", "none"},
        {"<tx><v>plain</v></tx>", "none"},
        {"<overlay val=\"0\"/>", "none"},
    };
    for (const auto& [children, want] : cases) {
        const auto title = chart::rich_title(element("<title>" + children + "</title>"));
        EXPECT_EQ(title ? *title : "none", want) << children;
    }
}

// A title's size and weight come from its first run, else its paragraph's defaults.
TEST(ChartRead, TitleSizeAndWeight) {
    // Size and weight fall back separately: in the first row the run gives 12 and the paragraph's
    // defaults give bold. Sizes are in hundredths of a point, so 1200 is 12; a size of 40 is
    // turned down, but the weight beside it is still read.
    const struct {
        const char* children;
        const char* want;
    } cases[] = {
        {"<tx><rich><p><pPr><defRPr sz=\"1600\" b=\"1\"/></pPr><r><rPr sz=\"1200\"/><t>A</t></r></p></rich></tx>",
         "12 bold"},
        {"<tx><rich><p><pPr><defRPr b=\"0\"/></pPr><r><t>A</t></r></p></rich></tx>", "none regular"},
        {"<tx><rich><p><r><rPr sz=\"40\" b=\"1\"/><t>A</t></r></p></rich></tx>", "none bold"},
        {"<tx><strRef><f>A1</f></strRef></tx>", "none none"},
    };
    for (const auto& c : cases) {
        // A new chart for each row, because the reader writes into it and a value from the row
        // before would hide a field that was not set.
        orlith_model::features::Chart chart;
        chart::read_title_look(element(std::string("<title>") + c.children + "</title>"), chart);
        const std::string size = chart.title_size ? std::to_string(int(*chart.title_size)) : "none";
        const std::string bold = chart.title_bold ? (*chart.title_bold ? "bold" : "regular") : "none";
        EXPECT_EQ(size + " " + bold, c.want) << c.children;
    }
}

TEST(ChartRead, TrendlinesClampTheirNumbersAndDropUnknownTypes) {
    // Orders are held to 2 to 6 and periods to 2 to 255, so 9 becomes 6 and 300 becomes 255; an
    // unreadable period gives 2, as does an order of 256. A negative or NaN forecast becomes 0,
    // while an unreadable intercept is left unset. Line widths are in EMU, 12700 to the point, so
    // 25400 prints as 2; widths that are negative or far too large are ignored, and so is an ln
    // outside spPr. Type names are case-sensitive: "Linear" is unknown and drops the trendline.
    const Case cases[] = {
        {"", "Linear"},
        {"<trendlineType/>", "Linear"},
        {R"(<trendlineType val="log"/><name>Fit</name>)", "Logarithmic name=Fit"},
        {R"(<trendlineType val="power"/><name/>)", "Power name="},
        {R"(<trendlineType val="foo"/>)", "dropped"},
        {R"(<trendlineType val="Linear"/>)", "dropped"},
        {R"(<trendlineType val="poly"/><order val="9"/>)", "Polynomial(6)"},
        {R"(<trendlineType val="poly"/><order val="3"/>)", "Polynomial(3)"},
        {R"(<trendlineType val="poly"/><order val="0"/>)", "Polynomial(2)"},
        {R"(<trendlineType val="poly"/><order val="256"/>)", "Polynomial(2)"},
        {R"(<trendlineType val="poly"/>)", "Polynomial(2)"},
        {R"(<trendlineType val="movingAvg"/><period val="1"/>)", "MovingAverage(2)"},
        {R"(<trendlineType val="movingAvg"/><period val=" +300 "/>)", "MovingAverage(255)"},
        {R"(<trendlineType val="movingAvg"/><period val="x"/>)", "MovingAverage(2)"},
        {R"(<forward val="-3"/><backward val="1.5"/>)", "Linear fwd=0 back=1.5"},
        {R"(<forward val="2"/><backward val="NaN"/>)", "Linear fwd=2 back=0"},
        {R"(<intercept val="x"/>)", "Linear"},
        {R"(<intercept val="-2.5"/>)", "Linear icpt=-2.5"},
        {R"(<dispEq/><dispRSqr val="0"/>)", "Linear eq"},
        {R"(<dispEq val="false"/><dispRSqr val="on"/>)", "Linear r2"},
        // The line: colour, width in EMU, preset dash.
        {R"(<spPr><ln w="-1"/></spPr>)", "Linear"},
        {R"(<spPr><ln w="25400"/></spPr>)", "Linear w=2"},
        {R"(<spPr><ln w="1e300"/></spPr>)", "Linear"},
        {R"(<spPr><ln><prstDash val="sysDot"/></ln></spPr>)", "Linear dash=SysDot"},
        {R"(<spPr><ln><prstDash val="wavy"/></ln></spPr>)", "Linear"},
        {R"(<spPr><ln><solidFill><schemeClr val="accent3"/></solidFill></ln></spPr>)", "Linear color=theme 6 0"},
        {R"(<ln w="25400"/>)", "Linear"},
    };
    for (const auto& [children, want] : cases) {
        const auto trendline = chart::read_trendline(element("<trendline>" + children + "</trendline>"), {});
        EXPECT_EQ(trendline ? show(*trendline) : "dropped", want) << children;
    }
}
