// Sparklines as the grid paints them, and the pie and treemap at their value limits.

#include <benchmark/benchmark.h>

#include <cmath>
#include <optional>
#include <vector>

#include "char_measure.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/render.h"
#include "orlith_chart/sparkline.h"

namespace {

using namespace orlith_chart;
using orlith_model::features::ChartKind;
using orlith_model::features::SparklineKind;
using Values = std::vector<std::optional<double>>;

constexpr Rgba GRID_AUTO{0x2B, 0x7C, 0xD3, 255};

Values wave(std::size_t n) {
    Values v;
    v.reserve(n);
    // Values run from about -50 to 62, so both signs occur in a long series. One full wave takes
    // about 628 values.
    for (std::size_t k = 0; k < n; ++k) v.emplace_back(50.0 * std::sin(double(k) * 0.01) + double(k % 13));
    return v;
}

void BM_SparklineLineOf100k(benchmark::State& state) {
    const Values v = wave(100'000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(sparkline::render_sparkline(SparklineKind::Line, v, GRID_AUTO, true, 120, 20));
    }
}
BENCHMARK(BM_SparklineLineOf100k)->Unit(benchmark::kMillisecond);

// A screenful of cells: 1,000 sparklines of 12 values, a third of each kind.
void BM_ThousandSparklinesOf12(benchmark::State& state) {
    // The cells are prepared before the loop, so only rendering is timed.
    std::vector<Values> cells;
    for (std::size_t c = 0; c < 1000; ++c) {
        Values v = wave(12 + c % 5);
        v.resize(12);
        cells.push_back(std::move(v));
    }
    const SparklineKind kinds[] = {SparklineKind::Line, SparklineKind::Column, SparklineKind::WinLoss};
    for (auto _ : state) {
        for (std::size_t c = 0; c < cells.size(); ++c) {
            // The kind repeats every three cells and the flag every two, so all six combinations
            // come up in turn: cells 0 to 5 cover them once.
            benchmark::DoNotOptimize(
                sparkline::render_sparkline(kinds[c % 3], cells[c], GRID_AUTO, c % 2 == 0, 64, 18));
        }
    }
}
BENCHMARK(BM_ThousandSparklinesOf12)->Unit(benchmark::kMillisecond);

// Renders one series of n positive values with data labels. Chart and data are made once, and the
// timed loop holds only the render and the release of its result.
void render_one(benchmark::State& state, ChartKind kind, std::size_t n) {
    ChartData data;
    SeriesData s;
    s.name = "S";
    s.color = render::point_color(0);
    // 7919 shares no factor with 1000, so each block of 1,000 values contains 1 to 1000 exactly
    // once in scattered order, starting 1, 920, 839, 758. No value is zero or negative, and the
    // series does not arrive sorted. With 20,000 values each size occurs 20 times, with 5,000 five
    // times.
    for (std::size_t k = 0; k < n; ++k) s.values.emplace_back(1.0 + double((k * 7919) % 1000));
    data.series.push_back(std::move(s));
    orlith_model::features::Chart chart;
    chart.kind = kind;
    chart.data_labels = true;
    const testing::CharMeasure measure;
    for (auto _ : state) benchmark::DoNotOptimize(render::render(chart, data, measure, 800, 600));
}

void BM_RenderPieOf20k(benchmark::State& state) { render_one(state, ChartKind::Pie, 20'000); }
BENCHMARK(BM_RenderPieOf20k)->Unit(benchmark::kMillisecond);

void BM_RenderTreemapOf5k(benchmark::State& state) { render_one(state, ChartKind::Treemap, 5'000); }
BENCHMARK(BM_RenderTreemapOf5k)->Unit(benchmark::kMillisecond);

}  // namespace
