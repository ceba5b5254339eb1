// Whole renders: long line and scatter series, and the small column chart painters redraw every frame.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "char_measure.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/render.h"
#include "reference_charts.h"

namespace {

using namespace orlith_chart;
using orlith_model::features::ChartKind;

constexpr std::size_t SERIES = 10;
constexpr std::size_t VALUES = 100'000;

ChartData long_series() {
    ChartData data;
    for (std::size_t s = 0; s < SERIES; ++s) {
        SeriesData series;
        series.name = "Series " + std::to_string(s + 1);
        series.color = render::point_color(s);
        series.values.reserve(VALUES);
        for (std::size_t k = 0; k < VALUES; ++k) {
            // Each series sits 100 above the one before. The sine turns once in about 6,283
            // values, so 100,000 values hold about 16 slow waves, with a sawtooth of 0 to 16 as
            // fine detail on top.
            series.values.emplace_back(100.0 * double(s) + 50.0 * std::sin(double(k) * 0.001) + double(k % 17));
        }
        data.series.push_back(std::move(series));
    }
    return data;
}

// Adds up the points of every polyline in the list, whatever it was drawn for; get_if returns null
// for other primitives, which are skipped.
std::size_t polyline_points(const std::vector<Prim>& list) {
    std::size_t n = 0;
    for (const Prim& p : list) {
        if (const auto* line = std::get_if<Prim::Polyline>(&p)) n += line->points.size();
    }
    return n;
}

void render_long(benchmark::State& state, ChartKind kind) {
    // Being static in the shared helper, one set of a million values serves both chart kinds. The
    // first call builds it before its timed loop starts.
    static const ChartData data = long_series();
    orlith_model::features::Chart chart;
    chart.kind = kind;
    chart.legend = orlith_model::features::LegendPos::Bottom;
    chart.gridlines = true;
    const testing::CharMeasure measure;
    std::size_t points = 0;
    for (auto _ : state) {
        const auto list = render::render(chart, data, measure, 600, 400);
        // The count is taken inside the timed loop, so its walk over the list is part of the
        // result. The value of the last pass is reported, to be set against the million input
        // values.
        points = polyline_points(list);
        benchmark::DoNotOptimize(list.data());
    }
    state.counters["polyline_points"] = double(points);
}

void BM_RenderLineTenSeriesOf100k(benchmark::State& state) { render_long(state, ChartKind::Line); }
BENCHMARK(BM_RenderLineTenSeriesOf100k)->Unit(benchmark::kMillisecond);

void BM_RenderScatterLinesTenSeriesOf100k(benchmark::State& state) { render_long(state, ChartKind::ScatterLines); }
BENCHMARK(BM_RenderScatterLinesTenSeriesOf100k)->Unit(benchmark::kMillisecond);

// The bounded copy alone: its share of the two renders above.
void BM_SanitizeTenSeriesOf100k(benchmark::State& state) {
    // Separate from the data in render_long, so running the whole set keeps two such copies in
    // memory until exit.
    static const ChartData data = long_series();
    for (auto _ : state) benchmark::DoNotOptimize(render::sanitize(data));
}
BENCHMARK(BM_SanitizeTenSeriesOf100k)->Unit(benchmark::kMillisecond);

void BM_RenderColumnsSixByTwelve(benchmark::State& state) {
    // Takes whichever chart is first in the reference list, so reordering that list changes what
    // is timed. The chart is held by value and stays valid through the loop, and it brings its own
    // width and height.
    const testing::ReferenceChart columns = testing::reference_charts().front();
    const testing::CharMeasure measure;
    for (auto _ : state) {
        benchmark::DoNotOptimize(render::render(columns.chart, columns.data, measure, columns.width, columns.height));
    }
}
BENCHMARK(BM_RenderColumnsSixByTwelve)->Unit(benchmark::kMicrosecond);

}  // namespace
