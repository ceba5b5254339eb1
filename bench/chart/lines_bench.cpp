// Long series on a chart: decimation, line runs, smoothing and trendlines.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "orlith_chart/lines.h"

namespace {

using namespace orlith_chart;

class NoMeasure : public Measure {
public:
    // Width follows the byte count alone, which keeps font lookup out of the timings.
    float text_width(std::string_view text, bool, float size) const override { return 0.5f * size * float(text.size()); }
};

// n points over `columns` pixel columns, y wandering.
std::vector<Point> wandering(std::size_t n, float columns) {
    std::vector<Point> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // With 100,000 points over 600 columns, x advances 0.006 per point, so about 167 points
        // share each pixel column. The last x stays just below the column count, and y stays
        // between 100 and 312.
        out.push_back({float(i) * columns / float(n), 200 + 100 * std::sin(float(i) * 0.01f) + float(i % 13)});
    }
    return out;
}

void BM_Decimate100k(benchmark::State& state) {
    const auto points = wandering(100'000, 600);
    for (auto _ : state) benchmark::DoNotOptimize(render::decimate(points, 2000));
}
BENCHMARK(BM_Decimate100k)->Unit(benchmark::kMicrosecond);

void BM_DrawRun100kOver600Columns(benchmark::State& state) {
    const auto points = wandering(100'000, 600);
    // draw_runs takes optional points, where an empty one can stand for a gap. Here each one is
    // filled, so the input has no gaps.
    const std::vector<std::optional<Point>> run(points.begin(), points.end());
    NoMeasure measure;
    std::size_t drawn = 0;
    for (auto _ : state) {
        render::Ctx ctx(measure);
        render::draw_runs(ctx, run, {}, std::nullopt, 1);
        // Both at and get throw if the first primitive is missing or is not a polyline, so a
        // changed drawing order stops the benchmark before it can report a wrong count. The
        // counter shows how many of the 100,000 points were left to draw in the last pass.
        drawn = std::get<Prim::Polyline>(ctx.prims.at(0)).points.size();
    }
    state.counters["points"] = double(drawn);
}
BENCHMARK(BM_DrawRun100kOver600Columns)->Unit(benchmark::kMicrosecond);

void BM_SmoothedRun4000(benchmark::State& state) {
    // As many points as columns, so x equals the index and no two points share a column.
    const auto points = wandering(4000, 4000);
    const std::vector<std::optional<Point>> run(points.begin(), points.end());
    NoMeasure measure;
    for (auto _ : state) {
        render::Ctx ctx(measure);
        // A Box takes the place of the nullopt passed in the run above. At 4000 by 400 it contains
        // all the points.
        render::draw_runs(ctx, run, {}, render::Box{0, 0, 4000, 400}, 1);
        benchmark::DoNotOptimize(ctx.prims);
    }
}
BENCHMARK(BM_SmoothedRun4000)->Unit(benchmark::kMicrosecond);

std::vector<trend::XY> series(std::size_t n) {
    std::vector<trend::XY> out;
    // The y values never fall below 2, so their logarithm exists throughout. The x values start at
    // 0, where a logarithm has no value, which matters to fits that work on log x.
    for (std::size_t i = 0; i < n; ++i) out.emplace_back(double(i), 3 + 0.01 * double(i) + std::sin(double(i)));
    return out;
}

void BM_FitDegreeSix100k(benchmark::State& state) {
    const auto points = series(100'000);
    TrendlineData t;
    // The x values reach 99,999, whose sixth power is near 1e30, so the fit meets terms of very
    // different size.
    t.kind = orlith_model::features::TrendlineKind::Polynomial{6};
    for (auto _ : state) benchmark::DoNotOptimize(trend::fit_trendline(t, points));
}
BENCHMARK(BM_FitDegreeSix100k)->Unit(benchmark::kMillisecond);

void BM_SixteenTrendlinesOn1000(benchmark::State& state) {
    using orlith_model::features::TrendlineKind;
    const auto points = series(1000);
    const TrendlineKind kinds[] = {TrendlineKind::Linear{},      TrendlineKind::Exponential{},
                                   TrendlineKind::Logarithmic{}, TrendlineKind::Polynomial{6},
                                   TrendlineKind::Power{},       TrendlineKind::MovingAverage{20}};
    std::vector<TrendlineData> lines(16);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Sixteen lines over six kinds: the first four kinds appear three times, the last two
        // twice.
        lines[i].kind = kinds[i % std::size(kinds)];
        lines[i].display_equation = lines[i].display_r_squared = true;
    }
    // The two mappings chain from data to unit square to pixels. The point (500, 10) becomes (0.5,
    // 0.5) and then (300, 200). The second mapping flips y, because pixel rows grow downward.
    const render::ToUnit unit = [](double x, double y) { return std::pair{x / 1000, y / 20}; };
    const render::ToPx px = [](double u, double v) { return Point{float(u * 600), float(400 - v * 400)}; };
    NoMeasure measure;
    for (auto _ : state) {
        render::Ctx ctx(measure);
        // Emptied for each pass. draw_trendlines receives it first and draw_trend_labels
        // afterwards, so the two calls have to keep this order.
        std::vector<std::string> labels;
        render::draw_trendlines(ctx, lines, points, unit, px, labels);
        render::draw_trend_labels(ctx, render::Box{0, 0, 600, 400}, labels);
        benchmark::DoNotOptimize(ctx.prims);
    }
}
BENCHMARK(BM_SixteenTrendlinesOn1000)->Unit(benchmark::kMillisecond);

}  // namespace
