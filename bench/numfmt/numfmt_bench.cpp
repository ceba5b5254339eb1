/*
 * Times number formatting in stages: parsing a format code, fetching a parsed one from the cache,
 * rendering a number through a section parsed beforehand, and lookup plus formatting together. The
 * rendering and combined benchmarks step through the same ten values, so their figures average
 * over short and long decimals instead of resting on one number.
 */
#include <benchmark/benchmark.h>

#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/number_format.h"
#include "orlith_numfmt/parse_cache.h"
#include "orlith_numfmt/render.h"

using namespace orlith_numfmt;

static void BM_ParseTypicalCode(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(NumberFormat::parse("#,##0.00;[Red]-#,##0.00"));
}
BENCHMARK(BM_ParseTypicalCode);

static void BM_CacheHit(benchmark::State& state) {
    // Fetches the code once before timing, so the loop measures repeated lookups and not the first
    // one.
    parse_cache::get("#,##0.00;[Red]-#,##0.00");
    for (auto _ : state) benchmark::DoNotOptimize(parse_cache::get("#,##0.00;[Red]-#,##0.00"));
}
BENCHMARK(BM_CacheHit);

namespace {

// Cell values as typed, and a few that are not short in decimal.
constexpr double VALUES[] = {1234.5, 0.25, 42, 1999.99, 3.14159, 100000, 0.1 + 0.2, 1.0 / 3, 45000.75, 7.5e6};
constexpr std::size_t VALUE_COUNT = sizeof VALUES / sizeof VALUES[0];

}  // namespace

static void BM_RenderGroupedNumber(benchmark::State& state) {
    const parse::Section section = parse::parse_sections("#,##0.00").front();
    std::size_t i = 0;
    // The index wraps at the table's end: iteration 0 renders 1234.5, iteration 9 renders 7.5e6
    // and iteration 10 is back at 1234.5.
    for (auto _ : state) benchmark::DoNotOptimize(render::render_number(section, VALUES[i++ % VALUE_COUNT]));
}
BENCHMARK(BM_RenderGroupedNumber);

// What the grid does per visible cell: look the code up, then format the value.
static void BM_FormatValueCached(benchmark::State& state, const char* code) {
    std::size_t i = 0;
    for (auto _ : state) {
        const NumberFormat format = parse_cache::get(code);
        const auto value = orlith_core::value::Value::number(VALUES[i++ % VALUE_COUNT]);
        benchmark::DoNotOptimize(format_value(value, format, orlith_core::date::DateSystem::D1900));
    }
}
BENCHMARK_CAPTURE(BM_FormatValueCached, grouped, "#,##0.00");
BENCHMARK_CAPTURE(BM_FormatValueCached, date, "yyyy-mm-dd");
BENCHMARK_CAPTURE(BM_FormatValueCached, general, "General");
BENCHMARK_CAPTURE(BM_FormatValueCached, fraction, "# ?/?");
BENCHMARK_CAPTURE(BM_FormatValueCached, scientific, "0.00E+00");
