/*
 * Times NETWORKDAYS and WORKDAY through the function registry over spans of millions of days, with
 * and without a long holiday list. Each case builds its arguments first and hands them to one
 * runner, which looks the function up once and repeats only the call.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "orlith_functions/registry.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

constexpr double LAST_SERIAL = 2'958'465;

// 10,000 holidays spread over the serial range, unsorted and each listed twice.
Value holidays() {
    std::vector<Value> data;
    data.reserve(10'000);
    for (int i = 0; i < 5'000; ++i) {
        // The remainder scatters the days: i = 366 gives 2,898,355 while i = 367 wraps round to
        // 6,274.
        const double day = 1 + (i * 7919L) % 2'900'000;
        data.push_back(Value::number(day));
        data.push_back(Value::number(day));
    }
    return Value::from(*Array::make(10'000, 1, std::move(data)));
}

void run(benchmark::State& state, const char* name, const std::vector<Arg>& args) {
    // The name must be registered, as the lookup result is dereferenced at once.
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
}

Arg n(double x) { return {Value::number(x), false}; }

void BM_NetworkdaysWholeRange(benchmark::State& state) { run(state, "NETWORKDAYS", {n(0), n(LAST_SERIAL)}); }
BENCHMARK(BM_NetworkdaysWholeRange)->Unit(benchmark::kMicrosecond);

void BM_NetworkdaysWholeRangeHolidays(benchmark::State& state) {
    run(state, "NETWORKDAYS", {n(0), n(LAST_SERIAL), {holidays(), true}});
}
BENCHMARK(BM_NetworkdaysWholeRangeHolidays)->Unit(benchmark::kMicrosecond);

// Ten million working days leave the serial range; two million stay inside it.
void BM_WorkdayTenMillion(benchmark::State& state) { run(state, "WORKDAY", {n(1), n(10'000'000)}); }
BENCHMARK(BM_WorkdayTenMillion)->Unit(benchmark::kMicrosecond);

void BM_WorkdayTenMillionHolidays(benchmark::State& state) {
    run(state, "WORKDAY", {n(1), n(10'000'000), {holidays(), true}});
}
BENCHMARK(BM_WorkdayTenMillionHolidays)->Unit(benchmark::kMicrosecond);

// At five working days in seven, 2,000,000 of them span about 2,800,000 days, and at most 5,000
// distinct holidays add little, so the result stays below 2,958,465.
void BM_WorkdayTwoMillionHolidays(benchmark::State& state) {
    run(state, "WORKDAY", {n(1), n(2'000'000), {holidays(), true}});
}
BENCHMARK(BM_WorkdayTwoMillionHolidays)->Unit(benchmark::kMicrosecond);

}  // namespace
