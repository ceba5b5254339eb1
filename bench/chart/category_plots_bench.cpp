// Whole renders of the kinds that read every value: histogram and box plot (the sort
// dominates), and the 20,000-category waterfall and stock charts.

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "char_measure.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/render.h"

namespace {

using namespace orlith_chart;
using orlith_model::features::ChartKind;

// Builds the same data on each call, so runs can be compared. Series s starts from 100 + 10 * s,
// then a sine of height 40 and a sawtooth of 0 to 12 are added; the first value of series 1 is
// 110. No value falls below 60.
ChartData noisy(std::size_t series, std::size_t values) {
    ChartData data;
    for (std::size_t s = 0; s < series; ++s) {
        SeriesData one;
        one.name = "Series " + std::to_string(s + 1);
        one.color = render::point_color(s);
        one.values.reserve(values);
        for (std::size_t k = 0; k < values; ++k) {
            // A step of 0.37 radians makes a full turn about every 17 values, so the input rises
            // and falls throughout and never reaches a sort already in order.
            one.values.emplace_back(100.0 + 10.0 * double(s) + 40.0 * std::sin(double(k) * 0.37) + double(k % 13));
        }
        data.series.push_back(std::move(one));
    }
    return data;
}

// Sets up the chart and the measure once and times only the render, including the release of each
// pass's list.
void render_kind(benchmark::State& state, ChartKind kind, const ChartData& data, bool labels) {
    orlith_model::features::Chart chart;
    chart.kind = kind;
    chart.legend = orlith_model::features::LegendPos::Bottom;
    chart.gridlines = true;
    chart.data_labels = labels;
    const testing::CharMeasure measure;
    for (auto _ : state) {
        const auto list = render::render(chart, data, measure, 600, 400);
        benchmark::DoNotOptimize(list.data());
    }
}

void BM_RenderHistogramOf100k(benchmark::State& state) {
    static const ChartData data = noisy(1, 100'000);
    render_kind(state, ChartKind::Histogram, data, true);
}
BENCHMARK(BM_RenderHistogramOf100k)->Unit(benchmark::kMillisecond);

void BM_RenderBoxPlotOf100k(benchmark::State& state) {
    static const ChartData data = noisy(1, 100'000);
    render_kind(state, ChartKind::BoxWhisker, data, false);
}
BENCHMARK(BM_RenderBoxPlotOf100k)->Unit(benchmark::kMillisecond);

void BM_RenderWaterfallOf20k(benchmark::State& state) {
    static const ChartData data = noisy(1, 20'000);
    render_kind(state, ChartKind::Waterfall, data, true);
}
BENCHMARK(BM_RenderWaterfallOf20k)->Unit(benchmark::kMillisecond);

void BM_RenderStockOf20kByFour(benchmark::State& state) {
    // The four series share one wave and differ only in their base, so at each category they lie
    // about 10 apart, with the first lowest and the fourth highest.
    static const ChartData data = noisy(4, 20'000);
    render_kind(state, ChartKind::Stock, data, false);
}
BENCHMARK(BM_RenderStockOf20kByFour)->Unit(benchmark::kMillisecond);

}  // namespace
