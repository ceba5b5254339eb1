/*
 * Times the chart path from workbook cells to drawing primitives, both in stages and as a whole.
 * TenColumns supplies a filled sheet and a line chart whose series refer to it; resolve turns
 * those references into data, and render turns the data into primitives. Axis framing and scale
 * selection are also timed alone, without a workbook.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_chart/axis.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/render.h"
#include "orlith_chart/resolve.h"

namespace {

using orlith_core::value::Value;

constexpr std::uint32_t ROWS = 100'000;

// Ten columns of 100,000 stored numbers and a line chart over them.
struct TenColumns {
    orlith_model::workbook::Workbook book = orlith_model::workbook::Workbook::make();
    orlith_model::features::Chart chart;

    TenColumns() {
        auto& sheet = *book.sheet_mut(0);
        for (std::uint32_t c = 0; c < 10; ++c) {
            // Row index 3 of column C, where c is 2, holds 3 * 0.5 + 2 = 3.5.
            for (std::uint32_t r = 0; r < ROWS; ++r) sheet.set_value(r, c, Value::number(r * 0.5 + c));
            orlith_model::features::Series s;
            // One letter is enough only up to Z, so a fixture with more than 26 columns would need
            // another way to name them.
            const std::string col(1, char('A' + c));
            // For c = 2 this gives Sheet1!$C$1:$C$100000. The sheet name is written out here, so
            // it has to match the name of the workbook's first sheet.
            s.values = "Sheet1!$" + col + "$1:$" + col + "$" + std::to_string(ROWS);
            chart.series.push_back(std::move(s));
        }
        chart.kind = orlith_model::features::ChartKind::Line;
    }
};

void BM_ResolveTenSeries(benchmark::State& state) {
    static const TenColumns fixture;
    // Read after the fixture exists, so filling the sheet on the first call does not count. The
    // difference divided by the iterations is the mean per resolve.
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(orlith_chart::resolve::resolve(fixture.book, 0, fixture.chart));
    state.counters["allocs/resolve"] = benchmark::Counter(
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ResolveTenSeries)->Unit(benchmark::kMillisecond);

// A whole-sheet values range keeps 100,000 values and no more.
void BM_ResolveWholeSheetRange(benchmark::State& state) {
    static const TenColumns fixture;
    // The fixture is const and static, so the chart is copied before its series are cut to one and
    // pointed at the whole sheet.
    auto chart = fixture.chart;
    chart.series.resize(1);
    chart.series[0].values = "Sheet1!A:XFD";
    for (auto _ : state) benchmark::DoNotOptimize(orlith_chart::resolve::resolve(fixture.book, 0, chart));
}
BENCHMARK(BM_ResolveWholeSheetRange)->Unit(benchmark::kMillisecond);

class CharMeasure : public orlith_chart::Measure {
public:
    // Charges half the font size per byte and ignores the flag: 4 bytes at size 10 measure 20. A
    // character that takes two bytes in UTF-8 counts twice. No font is consulted, so results do
    // not depend on installed fonts.
    float text_width(std::string_view text, bool, float size) const override {
        return 0.5f * size * static_cast<float>(text.size());
    }
};

// The whole path from workbook to primitives of the ten-column line chart.
void BM_ResolveAndRenderTenSeries(benchmark::State& state) {
    static const TenColumns fixture;
    const CharMeasure measure;
    for (auto _ : state) {
        // Resolving stays inside the loop so that the time covers both stages.
        const auto data = orlith_chart::resolve::resolve(fixture.book, 0, fixture.chart);
        benchmark::DoNotOptimize(orlith_chart::render::render(fixture.chart, data, measure, 600, 400));
    }
}
BENCHMARK(BM_ResolveAndRenderTenSeries)->Unit(benchmark::kMillisecond);

void BM_FrameTwentyThousandCategories(benchmark::State& state) {
    std::vector<std::string> cats;
    for (int i = 0; i < 20'000; ++i) cats.push_back("Item " + std::to_string(i + 1));
    const auto fmt = orlith_chart::axis::Fmt::make("General");
    const CharMeasure measure;
    using namespace orlith_chart::render;
    for (auto _ : state) {
        // A new Ctx per pass keeps primitives of earlier passes out of the next one.
        Ctx ctx(measure);
        benchmark::DoNotOptimize(frame(ctx, {0, 0, 800, 400}, XAxis::Cats{cats}, {fmt, {0, 120, 20}}, std::nullopt,
                                       false, true));
        benchmark::DoNotOptimize(ctx.prims.data());
    }
}
BENCHMARK(BM_FrameTwentyThousandCategories)->Unit(benchmark::kMicrosecond);

void BM_NiceScaleAndTicks(benchmark::State& state) {
    double lo = 3;
    for (auto _ : state) {
        const auto scale = orlith_chart::axis::nice_scale(lo, 97.5, false);
        benchmark::DoNotOptimize(scale.ticks());
        // The lower bound walks 3, 4 and so on to 50, then returns to 3, so 48 different ranges
        // are scaled in place of one repeated case.
        lo = lo < 50 ? lo + 1 : 3;
    }
}
BENCHMARK(BM_NiceScaleAndTicks);

}  // namespace
