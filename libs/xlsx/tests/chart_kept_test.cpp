// Charts opened from a package and saved again: every element of the part is written
// back, an edit replaces only the elements of what it changed, and the settings the
// drawing honours are read into the chart.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "orlith_xlsx/xml/raw_text.h"
#include "book_fixtures.h"

namespace {

using namespace orlith_xlsx;
using orlith_model::features::BlanksAs;
using orlith_model::features::Chart;
using orlith_model::style::Color;
using orlith_model::workbook::Workbook;

// Binary mode keeps the package's bytes from being translated as line ends on platforms that do
// so. A file that cannot be opened gives an empty vector, which shows up later as a failed read.
std::vector<std::uint8_t> fixture(std::string_view name) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/fixtures/" + std::string(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Failures come back as a text in parentheses, so that the caller's comparison prints what went
// wrong. The result of read_limited is tested twice, once for the read itself and once for the
// value inside it.
std::string part(std::span<const std::uint8_t> bytes, std::string_view name) {
    auto package = package::Package::open(bytes);
    if (!package) return "(no package)";
    auto text = package->read_limited(name, package::MAX_PART);
    return text && *text ? **text : "(no part)";
}

// ASSERT cannot be used in a function that returns a value, so a failed read is recorded with its
// message and a default workbook is handed on.
Workbook opened(std::span<const std::uint8_t> bytes) {
    auto read = read::read_xlsx(bytes);
    EXPECT_TRUE(read) << (read ? "" : read.error().display());
    return read ? read->workbook : Workbook{};
}

std::vector<std::uint8_t> saved(const Workbook& book) {
    auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().display());
    return bytes ? *bytes : std::vector<std::uint8_t>();
}

// The index counts from 0 and the part names from 1: k = 0 gives "xl/charts/chart1.xml". Tests use
// the same k for the sheet's charts, so they rely on the charts being read and written in the
// order of their part numbers.
std::string chart_part(std::size_t k) { return "xl/charts/chart" + std::to_string(k + 1) + ".xml"; }

// The index is the one chart_part takes. The views point at string literals, which live as long as
// the program, so the table owns no text.
struct Kept {
    std::size_t chart;
    std::vector<std::string_view> elements;
};

// Fragments are searched for as exact text, so prefixes, quotes and attribute order count. One
// that spans several tags, such as the c:dPt with FF0000, also shows that its elements still stand
// next to each other in the same order.
const Kept SETTINGS[] = {
    {0, {"<c:dPt><c:idx val=\"0\"/><c:spPr><a:solidFill><a:srgbClr val=\"FF0000\"/>",
         "<c:dPt><c:idx val=\"3\"/><c:spPr><a:solidFill><a:srgbClr val=\"FFC000\"/>", "<c:firstSliceAng val=\"90\"/>",
         "<c:printSettings>", "<c:lang val=\"en-US\"/>"}},
    {1, {"<c:holeSize val=\"70\"/>", "<a:srgbClr val=\"7030A0\"/>"}},
    {2, {"<c:max val=\"100\"/>", "<c:min val=\"0\"/>", "<c:majorUnit val=\"25\"/>", "formatCode=\"0.0\"",
         "<c:gapWidth val=\"10\"/>", "<c:overlap val=\"50\"/>", "<a:ln><a:noFill/></a:ln>"}},
    {3, {"<c:logBase val=\"10\"/>", "<c:orientation val=\"maxMin\"/>", "<c:dispBlanksAs val=\"span\"/>"}},
};

TEST(KeptChart, UneditedChartsAreWrittenAsRead) {
    const auto original = fixture("xlsxwriter_chart_settings.xlsx");
    const auto again = saved(opened(original));
    // The whole text is compared, not the fragments of SETTINGS, so a change in spacing or in the
    // order of attributes fails here too.
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(part(again, chart_part(k)), part(original, chart_part(k))) << k;
}

TEST(KeptChart, ANewTitleKeepsEveryOtherElement) {
    Workbook book = opened(fixture("xlsxwriter_chart_settings.xlsx"));
    // Checked before the edit, so that the loops below, which index four charts, cannot run past
    // the end.
    ASSERT_EQ(book.sheets.front()->charts.size(), 4u);
    for (auto& chart : book.sheet_mut(0)->charts) chart.title = "Renamed";
    const auto again = saved(book);
    for (const Kept& kept : SETTINGS) {
        const std::string text = part(again, chart_part(kept.chart));
        EXPECT_NE(text.find("<a:t>Renamed</a:t>"), std::string::npos) << kept.chart;
        // The title has changed, so the text as a whole can no longer be compared with the
        // original; each listed fragment is looked for instead.
        for (const auto element : kept.elements) EXPECT_NE(text.find(element), std::string::npos) << kept.chart << element;
    }
    // Opened again, the new title and the settings read as before.
    Workbook back = opened(again);
    // The reopened charts are compared with the edited workbook in memory, so this covers the
    // writer and the reader together.
    for (std::size_t k = 0; k < 4; ++k) {
        Chart chart = back.sheets.front()->charts[k];
        Chart before = book.sheets.front()->charts[k];
        EXPECT_EQ(chart.title, "Renamed");
        EXPECT_EQ(chart.value_axis, before.value_axis);
        EXPECT_EQ(chart.series, before.series);
    }
}

// New data replace the data elements alone; a new kind writes the plot area anew, with
// the settings the chart holds.
TEST(KeptChart, EditsOfThePlotAreaKeepTheSettings) {
    Workbook book = opened(fixture("xlsxwriter_chart_settings.xlsx"));
    // Each of the four charts gets new values for its first series; further series, if a chart has
    // them, are left alone.
    for (auto& chart : book.sheet_mut(0)->charts) chart.series.front().values = "Data!$B$1:$B$3";
    // Just the chart at index 2 also changes its kind, so one save covers both ways of writing.
    // For that chart the fragments must come out of its fields: a gap_width of 10 has to appear
    // again as <c:gapWidth val="10"/>.
    book.sheet_mut(0)->charts[2].kind = orlith_model::features::ChartKind::BarClustered;
    const auto again = saved(book);
    for (const Kept& kept : SETTINGS) {
        const std::string text = part(again, chart_part(kept.chart));
        EXPECT_NE(text.find("Data!$B$1:$B$3"), std::string::npos) << kept.chart;
        for (const auto element : kept.elements) {
            // Print settings and language lie beside the chart element, not in its plot area, so a
            // rewrite of the plot area must not touch them. The check is the same as below, with a
            // message that says where the element belongs.
            if (element.starts_with("<c:printSettings") || element.starts_with("<c:lang")) {
                EXPECT_NE(text.find(element), std::string::npos) << "outside the plot area " << element;
                continue;
            }
            EXPECT_NE(text.find(element), std::string::npos) << kept.chart << element;
        }
    }
}

TEST(KeptChart, SettingsAreRead) {
    // These are the fields behind the fragments of SETTINGS: a fragment that is kept in the text
    // but not read into its field would pass the tests above and fail here.
    const Workbook book = opened(fixture("xlsxwriter_chart_settings.xlsx"));
    const auto& charts = book.sheets.front()->charts;
    ASSERT_EQ(charts.size(), 4u);
    const auto& pie = charts[0];
    EXPECT_EQ(pie.first_slice_angle, 90);
    // The size is asserted first because the next line indexes into the list. Entries 0 and 3 are
    // the FF0000 and FFC000 points of SETTINGS; entry 1 lies between them.
    ASSERT_EQ(pie.series.front().point_colors.size(), 4u);
    EXPECT_EQ(pie.series.front().point_colors[1].color, Color::Rgb(0x00B050));
    EXPECT_EQ(charts[1].hole_size, 70);
    const auto& columns = charts[2];
    EXPECT_EQ(columns.value_axis.min, 0);
    EXPECT_EQ(columns.value_axis.max, 100);
    EXPECT_EQ(columns.value_axis.major_unit, 25);
    EXPECT_EQ(columns.value_axis.number_format, "0.0");
    EXPECT_EQ(columns.gap_width, 10);
    EXPECT_EQ(columns.overlap, 50);
    // Read from the line without fill, <a:ln><a:noFill/></a:ln>.
    EXPECT_TRUE(columns.series.front().no_outline);
    const auto& line = charts[3];
    EXPECT_EQ(line.value_axis.log_base, 10);
    // An orientation of maxMin on the category axis is what sets this flag.
    EXPECT_TRUE(line.category_axis.reversed);
    EXPECT_EQ(line.blanks, BlanksAs::Span);
}

// LibreOffice's pivot chart refers to its pivot table by names that are no formulas,
// with the points cached: those are its data, drawn here and saved again with the part.
TEST(KeptChart, APivotChartOfLibreOfficeKeepsItsCachedPoints) {
    const auto original = fixture("libreoffice_pivot_chart.xlsx");
    Workbook book = opened(original);
    ASSERT_EQ(book.sheets.front()->charts.size(), 1u);
    const auto& series = book.sheets.front()->charts.front().series;
    ASSERT_EQ(series.size(), 1u);
    // Cached points become array constants: numbers stand bare, texts in double quotes, with
    // commas between them.
    EXPECT_EQ(series.front().values, "{215,60,80}");
    EXPECT_EQ(series.front().categories, "{\"East\",\"North\",\"West\"}");
    EXPECT_EQ(series.front().name, "Total");
    // The series now holds constants where the part holds names and a cache. Saving without an
    // edit must not turn those constants into new elements.
    EXPECT_EQ(part(saved(book), chart_part(0)), part(original, chart_part(0)));

    book.sheet_mut(0)->charts.front().title = "Sales by region";
    const auto again = saved(book);
    const std::string text = part(again, chart_part(0));
    // The names "pt@data 0" and "pt@categories" must stay in front of their caches even though the
    // series in memory shows constants in their place.
    for (const std::string_view kept : {"<c:f>pt@data 0</c:f><c:numCache>", "<c:pt idx=\"0\"><c:v>215</c:v>",
                                        "<c:f>pt@categories</c:f><c:strCache>"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept;
    EXPECT_EQ(opened(again).sheets.front()->charts.front().series, series);

    // New data and a new axis limit replace their own elements; the fonts and line
    // formats around them stay.
    auto& chart = book.sheet_mut(0)->charts.front();
    // Only the values change, so the categories must keep their name and cache; the list below
    // looks for "pt@categories" again for that reason.
    chart.series.front().values = "Data!$B$2:$B$4";
    chart.value_axis.max = 300;
    const std::string edited = part(saved(book), chart_part(0));
    for (const std::string_view kept : {"<c:f>Data!$B$2:$B$4</c:f>", "<c:max val=\"300\"/>", "<c:separator> </c:separator>",
                                        "<c:f>pt@categories</c:f><c:strCache>", "<a:latin typeface=\"Arial\"/>",
                                        "<a:srgbClr val=\"b3b3b3\"/>"})
        EXPECT_NE(edited.find(kept), std::string::npos) << kept;
}

// A part with bytes that are not UTF-8 in its text reads with U+FFFD in their place
// and is saved as UTF-8 that opens again with the chart.
TEST(KeptChart, TextThatIsNotUtf8IsReadAndSavedAsUtf8) {
    using namespace orlith_xlsx::testing;
    // The declaration names windows-1252, in which the byte E9 would be "é", but the title
    // expected below has U+FFFD: the bytes are judged as UTF-8 whatever the declaration says. The
    // title sits in an ordinary literal because a raw one would not turn \xE9 into a byte.
    const std::string chart =
        R"(<?xml version="1.0" encoding="windows-1252"?><c:chartSpace xmlns:c="urn:c" xmlns:a="urn:a"><c:chart>)"
        "<c:title><c:tx><c:rich><a:p><a:r><a:t>Caf\xE9</a:t></a:r></a:p></c:rich></c:tx></c:title><c:plotArea>"
        R"(<c:barChart><c:ser><c:val><c:numLit><c:pt idx="0"><c:v>1</c:v></c:pt></c:numLit></c:val></c:ser>)"
        "</c:barChart></c:plotArea></c:chart></c:chartSpace>";
    // The reader reaches the chart through a chain of relationships: root, workbook, sheet,
    // drawing, chart. Each id used in a part must match one in that part's .rels, and targets are
    // relative to the part's own folder, so "../charts/chart1.xml" leads from xl/drawings to
    // xl/charts.
    const auto package = package_of({
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})},
        {"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rS"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels({rel("rS", "worksheet", "s.xml")})},
        {"xl/s.xml", worksheet(R"(<sheetData/><drawing r:id="rD"/>)")},
        {"xl/_rels/s.xml.rels", rels({rel("rD", "drawing", "drawings/drawing1.xml")})},
        {"xl/drawings/drawing1.xml", chart_frame_drawing("rC")},
        {"xl/drawings/_rels/drawing1.xml.rels", rels({rel("rC", "chart", "../charts/chart1.xml")})},
        {"xl/charts/chart1.xml", chart},
    });
    const Workbook book = opened(package);
    ASSERT_EQ(book.sheets.front()->charts.size(), 1u);
    EXPECT_EQ(book.sheets.front()->charts.front().title, "Caf\xEF\xBF\xBD");
    const auto again = saved(book);
    const std::string text = part(again, "xl/charts/chart1.xml");
    EXPECT_FALSE(xml::first_invalid_utf8(text));
    // The saved bytes are UTF-8, so the old encoding name must be gone, or the declaration would
    // contradict them.
    EXPECT_EQ(text.find("windows-1252"), std::string::npos);
    EXPECT_EQ(opened(again).sheets.front()->charts.size(), 1u);
}

// An extended chart's part is read the same way: its bytes that are not UTF-8 become
// U+FFFD, and the part it saves is UTF-8 that opens again with the chart.
TEST(KeptChart, ExtendedChartTextThatIsNotUtf8IsReadAndSavedAsUtf8) {
    using namespace orlith_xlsx::testing;
    // Here the declaration says UTF-8 and the bytes break it in two places, the title (E9) and the
    // series name (FF), so both texts are tested.
    const std::string chart =
        R"(<?xml version="1.0" encoding="UTF-8"?><cx:chartSpace xmlns:cx="urn:cx"><cx:chartData><cx:data id="0">)"
        R"(<cx:numDim type="val"><cx:f>S!$A$1:$A$2</cx:f></cx:numDim></cx:data></cx:chartData><cx:chart><cx:title>)"
        "<cx:tx><cx:txData><cx:v>Caf\xE9</cx:v></cx:txData></cx:tx></cx:title><cx:plotArea><cx:plotAreaRegion>"
        R"(<cx:series layoutId="funnel"><cx:tx><cx:txData><cx:v>M)" "\xFF" R"(</cx:v></cx:txData></cx:tx>)"
        R"(<cx:dataId val="0"/></cx:series></cx:plotAreaRegion></cx:plotArea></cx:chart></cx:chartSpace>)";
    std::string drawing = chart_frame_drawing("rC");
    const std::string chart_uri = "drawingml/2006/chart\"";
    // The shared helper writes a frame for an ordinary chart, so the end of its namespace is
    // swapped for the extended one. If the helper's text changes and the search finds nothing,
    // replace throws std::out_of_range instead of building a wrong package.
    drawing.replace(drawing.find(chart_uri), chart_uri.size(), "drawing/2014/chartex\"");
    // The chain is that of an ordinary chart except at its end, where the relationship type is
    // chartEx and the part is chartEx1.xml.
    const auto package = package_of({
        {"_rels/.rels", rels({rel("rId1", "officeDocument", "xl/workbook.xml")})},
        {"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rS"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", rels({rel("rS", "worksheet", "s.xml")})},
        {"xl/s.xml", worksheet(R"(<sheetData/><drawing r:id="rD"/>)")},
        {"xl/_rels/s.xml.rels", rels({rel("rD", "drawing", "drawings/drawing1.xml")})},
        {"xl/drawings/drawing1.xml", drawing},
        {"xl/drawings/_rels/drawing1.xml.rels", rels({rel("rC", "chartEx", "../charts/chartEx1.xml")})},
        {"xl/charts/chartEx1.xml", chart},
    });
    const Workbook book = opened(package);
    ASSERT_EQ(book.sheets.front()->charts.size(), 1u);
    const Chart& read = book.sheets.front()->charts.front();
    EXPECT_EQ(read.title, "Caf\xEF\xBF\xBD");
    ASSERT_EQ(read.series.size(), 1u);
    EXPECT_EQ(read.series.front().name, "M\xEF\xBF\xBD");
    const auto again = saved(book);
    const std::string text = part(again, "xl/charts/chartEx1.xml");
    EXPECT_FALSE(xml::first_invalid_utf8(text));
    const Workbook reopened = opened(again);
    ASSERT_EQ(reopened.sheets.front()->charts.size(), 1u);
    // U+FFFD is now an ordinary character of valid UTF-8, so a second reading must leave it as one
    // character.
    EXPECT_EQ(reopened.sheets.front()->charts.front().title, "Caf\xEF\xBF\xBD");
}

}  // namespace
