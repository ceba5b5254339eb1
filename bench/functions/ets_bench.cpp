/*
 * Times FORECAST.ETS on synthetic seasonal series from 1,000 to 200,000 points. A shared routine
 * builds two series of equal length and one timeline for both, then swaps the series on every
 * iteration so that each call has to fit afresh. The cases differ in length and in the target,
 * which is one point or a row of 100.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/registry.h"
#include "no_ctx.h"

using orlith_core::value::Array;
using orlith_core::value::Value;
using orlith_functions::Arg;

namespace {

Value column(const std::vector<double>& xs) {
    std::vector<Value> cells;
    cells.reserve(xs.size());
    for (double x : xs) cells.push_back(Value::number(x));
    return Value::from(Array::column(std::move(cells)));
}

// A noisy trend with a yearly season of 12 steps; each seed a different series.
Value series(std::size_t n, std::uint64_t seed) {
    // The seed alone decides the noise, so a given length and seed always give the same series
    // within one build, and two seeds differ in nothing but noise.
    std::mt19937_64 rng(seed);
    std::normal_distribution<double> noise(0, 1);
    std::vector<double> y(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i);
        // The trend adds 0.6 per season of 12 steps against a swing of 10 either way and noise of
        // deviation 1, so the season stands out clearly.
        y[i] = 100 + 0.05 * t + 10 * std::sin(2 * M_PI * t / 12) + noise(rng);
    }
    return column(y);
}

Value timeline(std::size_t n) {
    std::vector<double> t(n);
    // Evenly spaced points from 1 to n, so a target of n + 10 lies ten steps past the end.
    for (std::size_t i = 0; i < n; ++i) t[i] = static_cast<double>(i + 1);
    return column(t);
}

// Two series taken in turn, so the remembered model never answers.
void forecast(benchmark::State& state, std::size_t n, Value target) {
    const Value a = series(n, 1);
    const Value b = series(n, 2);
    const Value t = timeline(n);
    const orlith_functions::FnSpec* spec = orlith_functions::lookup("FORECAST.ETS");
    NoCtx ctx;
    bool flip = false;
    for (auto _ : state) {
        // Built inside the loop because the series changes each time, so this small cost is part
        // of the measurement. The first iteration uses b, the second a.
        const Arg args[] = {{target, false}, {flip ? a : b, true}, {t, true}};
        flip = !flip;
        benchmark::DoNotOptimize(orlith_functions::call(*spec, args, ctx));
    }
}

void BM_ForecastEts1000Season12(benchmark::State& state) { forecast(state, 1'000, Value::number(1'010)); }
BENCHMARK(BM_ForecastEts1000Season12)->Unit(benchmark::kMillisecond);

void BM_ForecastEts10000(benchmark::State& state) { forecast(state, 10'000, Value::number(10'010)); }
BENCHMARK(BM_ForecastEts10000)->Unit(benchmark::kMillisecond);

// 100 lifted targets fit the series once.
void BM_ForecastEts10000Lifted100(benchmark::State& state) {
    std::vector<Value> targets;
    // Targets 10,001 to 10,100 lie 1 to 100 steps past the last point.
    for (int i = 0; i < 100; ++i) targets.push_back(Value::number(10'001 + i));
    forecast(state, 10'000, Value::from(Array::row(std::move(targets))));
}
BENCHMARK(BM_ForecastEts10000Lifted100)->Unit(benchmark::kMillisecond);

// The largest series: the season search's autocorrelation dominates.
void BM_ForecastEts200000Automatic(benchmark::State& state) { forecast(state, 200'000, Value::number(200'010)); }
// Two fixed iterations keep the run short and still fit each of the two series once.
BENCHMARK(BM_ForecastEts200000Automatic)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
