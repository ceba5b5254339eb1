/*
 * Checks how charts, their series and their trendlines are written to JSON and read back, and the
 * names given to their variants. One fully filled chart goes through both the text and the
 * in-memory form, while short hand-written documents show which members may be left out and which
 * may not. A last table pins the opening words of the reader's errors for all three types. The
 * text helpers build documents that are valid but for what the caller adds or leaves out.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "json_forms.h"
#include "orlith_core/json/value.h"
#include "orlith_model/features/chart.h"
#include "orlith_model/doc/chart.h"
#include "orlith_model/features/series.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::text_of;
using style::Color;
using ::testing::StartsWith;

// The anchor's JSON, spliced into hand-written charts both by name and by position.
constexpr const char* ANCHOR = R"({"cell": [0, 0], "dx": 0, "dy": 0, "width": 480, "height": 288})";

// Builds a chart without "by_rows", a required member, so callers must add it to get a readable
// document. The extra members go before the closing brace and have to start with a comma.
std::string chart_text(const std::string& members) {
    return std::string(R"({"id": 3, "kind": "Line", "anchor": )") + ANCHOR +
           R"(, "series": [], "legend": "Bottom", "data_labels": false, "gridlines": true, "style": 2)" + members + "}";
}

// The kind is pasted in as raw JSON, so a plain name has to bring its own quotes, as in
// "\"Linear\"", while kinds with data are passed as an object. Extra members start with a comma.
std::string trendline_text(const std::string& kind, const std::string& members = "") {
    return R"({"kind": )" + kind +
           R"(, "forward": 0, "backward": 0, "display_equation": false, "display_r_squared": false)" + members + "}";
}

// Fills most fields with values that differ from one another, so that fields mixed up or dropped
// in the JSON code show up as an inequality. The x title stays unset to cover an absent optional
// next to set ones. A new field should be given a value here too, or the round trip may not notice
// it.
Chart full_chart() {
    Trendline polynomial;
    polynomial.kind = TrendlineKind::Polynomial{3};
    polynomial.name = "Fit";
    polynomial.forward = 2.5;
    // A set intercept of zero has to stay distinct from no intercept.
    polynomial.intercept = 0.0;
    polynomial.display_r_squared = true;
    polynomial.color = Color::Rgb(0xFF0000);
    polynomial.width = 1.5f;
    polynomial.dash = LineDash::SysDashDotDot;
    Trendline average;
    average.kind = TrendlineKind::MovingAverage{1000};
    // A small fraction that must survive the trip through decimal text exactly, as the charts are
    // compared with plain equality.
    average.backward = 1e-7;

    Series first;
    // Holds both outer and doubled quotes, all of which need escaping in JSON and must come back
    // unchanged.
    first.name = "\"Sales \"\"Q1\"\"\"";
    first.categories = "'My Sheet'!$A$2:$A$10";
    first.values = "'My Sheet'!$B$2:$B$10";
    first.color = Color::Theme(4, 0);
    first.kind = ChartKind::Combo;
    first.smooth = true;
    first.trendlines = {polynomial, average};
    first.point_colors = {{2, Color::Rgb(0x00B050)}};
    first.no_outline = true;
    Series second;
    second.values = "{1,2,3}";
    second.bubble_sizes = "Sheet1!$C$2:$C$4";
    second.secondary = true;

    Chart chart;
    chart.id = 4294967295u;
    chart.kind = ChartKind::Combo;
    chart.anchor.width = 480.0f;
    // An empty title is still a title; the round-trip test checks that it does not come back as a
    // missing one.
    chart.title = "";
    chart.series = {first, second};
    chart.legend = LegendPos::Right;
    chart.data_labels = true;
    chart.style = 48;
    chart.y_title = "Units";
    chart.source = "Sheet1!A1:D7";
    chart.by_rows = true;
    chart.pivot = "'Q''s'!PivotTable1";
    chart.format_style = 42;
    // The three looks mix set and unset optionals and both values of the last flag, so each of
    // those states is written at least once.
    chart.plot_area = orlith_model::features::AreaLook{Color::Rgb(0xC0C0C0), Color::Theme(4, -250), 1.5f, false};
    chart.floor = orlith_model::features::AreaLook{std::nullopt, std::nullopt, 0.25f, false};
    chart.chart_area = orlith_model::features::AreaLook{Color::Rgb(0xFFFFFF), std::nullopt, std::nullopt, true};
    chart.title_size = 16;
    chart.title_bold = true;
    chart.value_axis = {0.0, 100.0, 25.0, 10.0, true, "0.0"};
    chart.category_axis.reversed = true;
    chart.gap_width = 10;
    chart.overlap = -50;
    chart.first_slice_angle = 90;
    chart.hole_size = 70;
    chart.blanks = orlith_model::features::BlanksAs::Span;
    return chart;
}

TEST(ChartJson, RoundTripsFieldByField) {
    const Chart chart = full_chart();
    auto back = json::from_text<Chart>(text_of(chart));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, chart);
    // Equality already covers these two, but spelling them out keeps the difference between absent
    // and empty visible if the comparison or the sample changes.
    EXPECT_FALSE(back->x_title);
    EXPECT_EQ(back->title, "");

    // The same chart again without text in between, since the in-memory path has its own writer
    // and reader calls.
    nlohmann::json value;
    ASSERT_TRUE(json::to_value(chart, value));
    auto from_value = json::from_value<Chart>(value);
    ASSERT_TRUE(from_value) << from_value.error();
    EXPECT_EQ(*from_value, chart);
}

TEST(ChartJson, OptionalTextsMayBeMissingButNotByRows) {
    // The unknown member "comment" is skipped along with the array and object nested in it, so
    // extra members do not make a chart unreadable.
    auto chart = json::from_text<Chart>(chart_text(R"(, "by_rows": false, "comment": {"any": [1, {"x": null}]})"));
    ASSERT_TRUE(chart) << chart.error();
    EXPECT_FALSE(chart->title);
    EXPECT_FALSE(chart->x_title);
    EXPECT_FALSE(chart->y_title);
    EXPECT_FALSE(chart->source);
    EXPECT_FALSE(chart->pivot);
    EXPECT_TRUE(chart->series.empty());
    EXPECT_EQ(chart->kind, ChartKind::Line);

    // Gives 26 of the 29 elements; the last three may be left off. By position the optional texts
    // before "by_rows" need a null to hold their place, and the empty objects stand for axes with
    // nothing set. The legend uses the object form with a null payload.
    auto by_position = json::from_text<Chart>(std::string(R"([1, "Combo", )") + ANCHOR +
                                              R"(, null, [], {"Top": null}, true, false, 0, null, null, null, true, null, null, null, null, null, null, {}, {}, null, null, null, null, "Gap"])");
    ASSERT_TRUE(by_position) << by_position.error();
    EXPECT_EQ(by_position->legend, LegendPos::Top);
    EXPECT_TRUE(by_position->by_rows);

    // The style number is not limited to a list of known styles here: the largest 32-bit unsigned
    // value is read as it is.
    auto largest_style = json::from_text<Chart>(
        std::string(R"({"id": 0, "kind": "Pie", "anchor": )") + ANCHOR +
        R"(, "series": [], "legend": "None", "data_labels": false, "gridlines": false, "style": 4294967295, "by_rows": false})");
    ASSERT_TRUE(largest_style) << largest_style.error();
    EXPECT_EQ(largest_style->style, 4294967295u);
}

TEST(SeriesJson, SmoothAndTrendlinesDefault) {
    auto series = json::from_text<Series>(R"({"values": "Sheet1!$B$2:$B$5", "secondary": false, "kind": "Combo"})");
    ASSERT_TRUE(series) << series.error();
    EXPECT_FALSE(series->smooth);
    EXPECT_TRUE(series->trendlines.empty());
    EXPECT_EQ(series->kind, ChartKind::Combo);
    EXPECT_FALSE(series->name);

    // Seven of the 12 elements are enough. The list can end there because what follows has
    // defaults, but six are too few, as the failure table shows, so the seventh has to be present
    // even when it is null.
    auto seven = json::from_text<Series>(R"([null, null, "{1,2}", null, "Auto", true, null])");
    ASSERT_TRUE(seven) << seven.error();
    EXPECT_EQ(seven->color, Color::Auto());
    EXPECT_TRUE(seven->secondary);
    EXPECT_FALSE(seven->smooth);
}

// Kinds that carry a number are objects with one member, {"Polynomial": 3}. The linear kind has no
// data, so its bare name and the object with null both read as the same value.
TEST(TrendlineJson, KindsWithDataAreObjects) {
    Trendline trendline;
    trendline.kind = TrendlineKind::Polynomial{3};
    nlohmann::json value;
    ASSERT_TRUE(json::to_value(trendline, value));
    EXPECT_EQ(value["kind"], nlohmann::json({{"Polynomial", 3}}));

    trendline.kind = TrendlineKind::MovingAverage{1000};
    auto average = json::from_text<Trendline>(text_of(trendline));
    ASSERT_TRUE(average) << average.error();
    EXPECT_EQ(average->kind, trendline.kind);

    for (const char* linear : {R"("Linear")", R"({"Linear": null})"}) {
        auto read = json::from_text<Trendline>(trendline_text(linear));
        ASSERT_TRUE(read) << read.error();
        EXPECT_EQ(read->kind, TrendlineKind{TrendlineKind::Linear{}});
    }
}

TEST(TrendlineJson, InterceptAndWidthAreOptionalNumbers) {
    // The integer 0 becomes a set intercept of 0.0, while null leaves the width unset.
    auto zero = json::from_text<Trendline>(trendline_text(R"("Linear")", R"(, "intercept": 0, "width": null)"));
    ASSERT_TRUE(zero) << zero.error();
    EXPECT_EQ(zero->intercept, 0.0);
    EXPECT_FALSE(zero->width);

    auto wide = json::from_text<Trendline>(trendline_text(R"("Power")", R"(, "width": 1.5, "dash": "SysDash")"));
    ASSERT_TRUE(wide) << wide.error();
    EXPECT_EQ(wide->width, 1.5f);
    EXPECT_EQ(wide->dash, LineDash::SysDash);
}

// JSON cannot express these numbers. The two required distances fall back to 0.0, and the optional
// intercept and width are lost and read back as unset. The values change, but the document stays
// readable.
TEST(TrendlineJson, NonFiniteNumbersAreWrittenSoTheDocumentReadsBack) {
    Trendline trendline;
    trendline.forward = std::numeric_limits<double>::infinity();
    trendline.backward = std::numeric_limits<double>::quiet_NaN();
    trendline.intercept = -std::numeric_limits<double>::infinity();
    trendline.width = std::numeric_limits<float>::quiet_NaN();
    auto back = json::from_text<Trendline>(text_of(trendline));
    ASSERT_TRUE(back) << text_of(trendline) << ": " << back.error();
    EXPECT_EQ(back->forward, 0.0);
    EXPECT_EQ(back->backward, 0.0);
    EXPECT_FALSE(back->intercept);
    EXPECT_FALSE(back->width);
}

TEST(ChartJson, ReadFailures) {
    // Tells the loop below which type to read, so one table can serve all three.
    enum Of { OfChart, OfSeries, OfTrendline };
    struct Case {
        Of of;
        std::string text;
        const char* message;
    };
    // Many documents here are incomplete on purpose. {"style": -1} lacks nearly all members, yet
    // the error is about the style, because a bad value is reported as soon as it is met and
    // missing members only after the object ends. In the array form, 13 elements are too few,
    // while 30 leave one over after the 29 are read and give trailing characters.
    const Case cases[] = {
        {OfChart, chart_text(""), "missing field `by_rows`"},
        {OfChart, R"({"id": 1, "kind": "line"})",
         "unknown variant `line`, expected one of `ColumnClustered`, `ColumnStacked`, `ColumnStacked100`, "
         "`BarClustered`, `BarStacked`, `BarStacked100`, `Line`, `LineMarkers`, `LineStacked`, `Pie`, `Doughnut`, "
         "`Area`, `AreaStacked`, `Scatter`, `ScatterLines`, `Bubble`, `Radar`, `Histogram`, `Waterfall`, `Funnel`, "
         "`Treemap`, `Sunburst`, `BoxWhisker`, `Stock`, `Combo`"},
        {OfChart, std::string(R"([1, "Pie", )") + ANCHOR + R"(, null, [], "None", true, false, 0, null, null, null, true])",
         "invalid length 13, expected struct Chart with 29 elements"},
        {OfChart, std::string(R"([1, "Pie", )") + ANCHOR + R"(, null, [], "None", true, false, 0, null, null, null, true, null, null, null, null, null, null, {}, {}, null, null, null, null, "Gap", null, null, null, 1])",
         "trailing characters"},
        {OfChart, chart_text(R"(, "by_rows": true, "id": 2)"), "duplicate field `id`"},
        {OfChart, chart_text(R"(, "by_rows": true, "title": 5)"), "invalid type: integer `5`, expected a string"},
        {OfChart, R"({"style": -1})", "invalid value: integer `-1`, expected u32"},
        {OfChart, R"({"style": 1.5})", "invalid type: floating point `1.5`, expected u32"},
        {OfChart, R"({"style": null})", "invalid type: null, expected u32"},
        {OfChart, R"({"legend": "top"})", "unknown variant `top`, expected one of `None`, `Bottom`, `Top`, `Left`, `Right`"},
        {OfChart, R"("Chart")", "invalid type: string \"Chart\", expected struct Chart"},
        {OfSeries, R"({"values": "A1:A3"})", "missing field `secondary`"},
        {OfSeries, R"({"values": 5, "secondary": false})", "invalid type: integer `5`, expected a string"},
        {OfSeries, R"({"values": "A1", "secondary": null})", "invalid type: null, expected a boolean"},
        {OfSeries, R"([null, null, "A1", null, null, false])",
         "invalid length 6, expected struct Series with 12 elements"},
        {OfSeries, R"(3)", "invalid type: integer `3`, expected struct Series"},
        {OfTrendline, trendline_text(R"("Polynomial")"), "invalid type: string \"Polynomial\", expected newtype variant"},
        {OfTrendline, trendline_text(R"("MovingAverage")"),
         "invalid type: string \"MovingAverage\", expected newtype variant"},
        {OfTrendline, trendline_text(R"({"Polynomial": 256})"), "invalid value: integer `256`, expected u8"},
        {OfTrendline, trendline_text(R"({"Polynomial": 3.0})"), "invalid type: floating point `3.0`, expected u8"},
        {OfTrendline, trendline_text(R"({"MovingAverage": 4294967296})"),
         "invalid value: integer `4294967296`, expected u32"},
        {OfTrendline, trendline_text(R"("Quadratic")"),
         "unknown variant `Quadratic`, expected one of `Linear`, `Exponential`, `Logarithmic`, `Polynomial`, `Power`, "
         "`MovingAverage`"},
        {OfTrendline, trendline_text(R"("Linear")", R"(, "dash": "sysDash")"), "unknown variant `sysDash`"},
        {OfTrendline, R"({"kind": "Linear", "forward": "1"})", "invalid type: string \"1\", expected f64"},
        {OfTrendline, R"({"kind": "Linear", "backward": 0, "display_equation": true})", "missing field `forward`"},
        {OfTrendline, R"(["Linear", null, 0, 0, null, false, false, null, null])",
         "invalid length 9, expected struct Trendline with 10 elements"},
    };
    for (const Case& c : cases) {
        // Each branch asks for the error without checking for success first, so these documents
        // must all be unreadable.
        const std::string error = c.of == OfChart    ? json::from_text<Chart>(c.text).error()
                                  : c.of == OfSeries ? json::from_text<Series>(c.text).error()
                                                     : json::from_text<Trendline>(c.text).error();
        EXPECT_THAT(error, StartsWith(c.message)) << c.text;
    }
}

// Names are the same words the JSON uses for the variants. Kinds with data add their number in
// parentheses, tried up to the largest value each integer type holds: 255 for the polynomial and
// 4294967295 for the moving average. At 255 the 8-bit number must come out as digits and not as a
// character.
TEST(ChartDebugText, NamesTheVariant) {
    EXPECT_EQ(name(ChartKind::ColumnClustered), "ColumnClustered");
    EXPECT_EQ(name(ChartKind::Combo), "Combo");
    EXPECT_EQ(name(LegendPos::None), "None");
    EXPECT_EQ(name(static_cast<ChartKind>(25)), "");  // outside the enumeration: no name, no read past the table
    EXPECT_EQ(debug_text(TrendlineKind::Linear{}), "Linear");
    EXPECT_EQ(debug_text(TrendlineKind::Polynomial{3}), "Polynomial(3)");
    EXPECT_EQ(debug_text(TrendlineKind::Polynomial{255}), "Polynomial(255)");
    EXPECT_EQ(debug_text(TrendlineKind::MovingAverage{1000}), "MovingAverage(1000)");
    EXPECT_EQ(debug_text(TrendlineKind::MovingAverage{4294967295u}), "MovingAverage(4294967295)");
}

}  // namespace
