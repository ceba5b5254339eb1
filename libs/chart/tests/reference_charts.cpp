/*
 * Builds a fixed set of sample charts with inline data, from plain columns to stock prices. Each
 * builder takes its options from chart_of, fills the categories and series through series(), and
 * returns a ReferenceChart with its canvas size. The data is already in resolved form, so no
 * workbook is involved. Some builders deliberately mix in gaps, negative numbers, a zero or lists
 * of unequal length, and changing such a value changes what the chart exercises.
 * reference_charts() runs the builders and is the one function visible outside.
 */
#include "reference_charts.h"

#include "orlith_chart/render.h"

namespace orlith_chart::testing {
namespace {

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using orlith_model::features::LegendPos;
using orlith_model::features::TrendlineKind;
using Values = std::vector<std::optional<double>>;

// The index picks the colour through point_color, so two series in one chart look different only
// if their indices differ. The kind is held per series as well as per chart, which is what lets
// combo() mix columns with a line.
SeriesData series(std::string name, std::size_t index, Values values, ChartKind kind) {
    SeriesData s;
    s.name = std::move(name);
    s.values = std::move(values);
    s.color = render::point_color(index);
    s.kind = kind;
    return s;
}

Chart chart_of(ChartKind kind, LegendPos legend) {
    Chart c;
    c.kind = kind;
    c.legend = legend;
    c.gridlines = true;
    return c;
}

ReferenceChart columns() {
    // Aggregate initialisation follows the field order of ReferenceChart: name, chart, empty data,
    // width, height. Moving a field in the struct would break or silently change these lines. The
    // name is also the key under which the golden test looks up the expected drawing.
    ReferenceChart r{"chart_columns", chart_of(ChartKind::ColumnClustered, LegendPos::Bottom), {}, 480, 300};
    r.chart.title = "Monthly units";
    r.chart.x_title = "Month";
    r.chart.y_title = "Units";
    r.data.categories = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (std::size_t s = 0; s < 6; ++s) {
        Values v;
        // A formula in place of random numbers keeps the drawing repeatable. Region 1 starts 20,
        // 33, 29, and Region 6 starts at 20 + 30 + 25 % 17 = 58; no value leaves the range 20 to
        // 66.
        for (std::size_t k = 0; k < 12; ++k) v.push_back(double(20 + 6 * s + (k * 13 + s * 5) % 17));
        r.data.series.push_back(series("Region " + std::to_string(s + 1), s, std::move(v), r.chart.kind));
    }
    return r;
}

ReferenceChart stacked_bars() {
    ReferenceChart r{"chart_stacked_bars", chart_of(ChartKind::BarStacked, LegendPos::Right), {}, 400, 260};
    r.chart.data_labels = true;
    r.data.categories = {"North", "South", "East", "West"};
    // South stacks 8 and 5 against a Retail value of -3, so one bar has parts on both sides of
    // zero. West has no Retail value at all, which is a gap and not a zero.
    r.data.series = {series("Online", 0, {12.0, 8.0, 15.0, 6.0}, r.chart.kind),
                     series("Retail", 1, {7.0, -3.0, 9.0, std::nullopt}, r.chart.kind),
                     series("Partners", 2, {4.0, 5.0, 2.5, 3.0}, r.chart.kind)};
    return r;
}

ReferenceChart combo() {
    ReferenceChart r{"chart_combo_secondary", chart_of(ChartKind::Combo, LegendPos::Top), {}, 420, 280};
    r.chart.title = "Revenue and margin";
    r.data.categories = {"2019", "2020", "2021", "2022", "2023", "2024"};
    SeriesData margin = series("Margin", 1, {0.12, 0.08, 0.15, 0.21, 0.18, 0.24}, ChartKind::Line);
    // Margins reach 0.24 while revenue reaches 210, so on a shared scale the line would lie flat
    // along the bottom.
    margin.secondary = true;
    margin.number_format = "0%";
    r.data.series = {series("Revenue", 0, {120.0, 95.0, 140.0, 180.0, 170.0, 210.0}, ChartKind::ColumnClustered),
                     std::move(margin)};
    return r;
}

ReferenceChart forecast() {
    ReferenceChart r{"chart_line_forecast", chart_of(ChartKind::LineMarkers, LegendPos::Bottom), {}, 420, 280};
    SeriesData s = series("Visitors", 0, {31.0, 35.0, 34.0, 40.0, 42.0, 41.0, 47.0, 50.0, 49.0, 55.0}, r.chart.kind);
    TrendlineData t;
    t.kind = TrendlineKind::Linear{};
    // The forecast reaches 3 beyond the ten values given above.
    t.forward = 3;
    t.display_equation = true;
    t.display_r_squared = true;
    // Index 1 keeps the trendline apart from its series, which uses index 0.
    t.color = render::point_color(1);
    s.trendlines = {t};
    r.data.series = {std::move(s)};
    return r;
}

ReferenceChart bubbles() {
    ReferenceChart r{"chart_bubbles", chart_of(ChartKind::Bubble, LegendPos::Right), {}, 400, 300};
    r.chart.title = "Markets";
    SeriesData a = series("Products", 0, {40.0, 25.0, 60.0, 35.0}, r.chart.kind);
    // The three lists are matched by position: the first product has x 1.5, y 40 and size 20. They
    // must stay equally long.
    a.x_values = Values{1.5, 3.0, 4.5, 6.0};
    a.bubble_sizes = Values{20.0, 80.0, 45.0, 5.0};
    SeriesData b = series("Services", 1, {55.0, 15.0, 30.0}, r.chart.kind);
    b.x_values = Values{2.0, 5.0, 7.5};
    // The third service has a place, x 7.5 and y 30, but no size.
    b.bubble_sizes = Values{30.0, 60.0, std::nullopt};
    r.data.series = {std::move(a), std::move(b)};
    return r;
}

ReferenceChart pie() {
    ReferenceChart r{"chart_pie", chart_of(ChartKind::Pie, LegendPos::Right), {}, 360, 260};
    r.chart.title = "Market share";
    r.chart.data_labels = true;
    r.data.categories = {"Alpha", "Beta", "Gamma", "Delta", "Other"};
    // Gamma is negative and Delta is a gap, so the positive values are those of Alpha, Beta and
    // Other, 69.5 in total.
    r.data.series = {series("Share", 0, {42.0, 23.5, -12.0, std::nullopt, 4.0}, r.chart.kind)};
    return r;
}

ReferenceChart doughnut() {
    ReferenceChart r{"chart_doughnut", chart_of(ChartKind::Doughnut, LegendPos::None), {}, 240, 240};
    r.chart.data_labels = true;
    // The values add up to 2000, which makes the shares 60, 15, 4, 0 and 21 per cent.
    r.data.series = {series("Hours", 0, {1200.0, 300.0, 80.0, 0.0, 420.0}, r.chart.kind)};
    return r;
}

ReferenceChart radar() {
    ReferenceChart r{"chart_radar", chart_of(ChartKind::Radar, LegendPos::Bottom), {}, 360, 300};
    r.data.categories = {"Speed", "Range", "Comfort", "Price", "Safety"};
    r.data.series = {series("Model A", 0, {8.0, 6.0, 7.0, 4.0, 9.0}, r.chart.kind),
                     series("Model B", 1, {5.0, 9.0, std::nullopt, 7.0, 6.0}, r.chart.kind)};
    return r;
}

ReferenceChart funnel() {
    ReferenceChart r{"chart_funnel", chart_of(ChartKind::Funnel, LegendPos::None), {}, 360, 220};
    r.chart.data_labels = true;
    r.data.categories = {"Visits", "Sign-ups", "Trials", "Orders"};
    // Five values meet four categories, so the last one, 40, has no name of its own.
    r.data.series = {series("Pipeline", 0, {1200.0, 640.0, 310.0, 95.0, 40.0}, r.chart.kind)};
    return r;
}

ReferenceChart treemap() {
    // No title, so the layout box is 303.6 × 202.4: the classic 6 × 4 example scaled by 50.6.
    ReferenceChart r{"chart_treemap", chart_of(ChartKind::Treemap, LegendPos::None), {}, 321.2f, 220};
    r.chart.title = "";
    r.chart.data_labels = true;
    r.data.categories = {"A", "B", "C", "D", "E", "F", "G"};
    // The values add up to 24, the area of the 6 × 4 box, so a value of 1 covers a square of 50.6
    // by 50.6. A changed value or canvas size would lose these round proportions.
    r.data.series = {series("Spend", 0, {6.0, 6.0, 4.0, 3.0, 2.0, 2.0, 1.0}, r.chart.kind)};
    return r;
}

ReferenceChart waterfall() {
    ReferenceChart r{"chart_waterfall", chart_of(ChartKind::Waterfall, LegendPos::Bottom), {}, 420, 280};
    r.chart.title = "Cash flow";
    r.chart.data_labels = true;
    r.data.categories = {"Opening", "Sales", "Costs", "Tax", "Other"};
    // The running total goes 120, 200, 135, 115, and the last category is a gap.
    r.data.series = {series("Cash", 0, {120.0, 80.0, -65.0, -20.0, std::nullopt}, r.chart.kind)};
    return r;
}

ReferenceChart histogram() {
    ReferenceChart r{"chart_histogram", chart_of(ChartKind::Histogram, LegendPos::None), {}, 400, 260};
    r.chart.data_labels = true;
    r.data.series = {series("Scores", 0, {52.0, 61.0, 64.0, 67.0, 70.0, 71.0, 74.0, 78.0, 85.0, 97.0}, r.chart.kind)};
    return r;
}

ReferenceChart box_whisker() {
    ReferenceChart r{"chart_box_whisker", chart_of(ChartKind::BoxWhisker, LegendPos::Bottom), {}, 400, 280};
    // Morning has 41 far above its other values, which lie between 12 and 18. Evening is shorter
    // and has a gap.
    r.data.series = {series("Morning", 0, {12.0, 15.0, 14.0, 18.0, 16.0, 13.0, 41.0}, r.chart.kind),
                     series("Evening", 1, {22.0, 19.0, 25.0, 28.0, std::nullopt, 24.0}, r.chart.kind)};
    return r;
}

ReferenceChart stock() {
    ReferenceChart r{"chart_stock", chart_of(ChartKind::Stock, LegendPos::None), {}, 420, 260};
    r.chart.title = "Share price";
    r.data.categories = {"Mon", "Tue", "Wed", "Thu", "Fri"};
    // The four series are the parts of one price mark per day, in the order open, high, low,
    // close. Friday lacks its close.
    r.data.series = {series("Open", 0, {20.0, 21.5, 21.0, 23.0, 22.0}, r.chart.kind),
                     series("High", 1, {22.0, 23.0, 22.5, 24.0, 23.5}, r.chart.kind),
                     series("Low", 2, {19.5, 20.5, 19.0, 21.5, 20.0}, r.chart.kind),
                     series("Close", 3, {21.5, 21.0, 22.0, 22.0, std::nullopt}, r.chart.kind)};
    return r;
}

}  // namespace

// A new builder must be added here to be drawn, since the builders are local to this source file.
std::vector<ReferenceChart> reference_charts() {
    return {columns(), stacked_bars(), combo(), forecast(), bubbles(), pie(), doughnut(), radar(), funnel(), treemap(),
            waterfall(), histogram(), box_whisker(), stock()};
}

}  // namespace orlith_chart::testing
