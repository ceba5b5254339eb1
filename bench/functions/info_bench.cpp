/*
 * Times AND, IF and ISNUMBER over a million cells of mixed types. All three use the same array,
 * built before the shared runner looks up the function and starts timing.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "orlith_functions/registry.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

// A 1000 x 1000 array from cells: numbers, booleans and now and then a text.
Value million_mixed() {
    std::vector<Value> data;
    data.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) {
        // The text test must come first, because every i ending in 9 is odd and would otherwise
        // become a boolean. The result is 100,000 texts, 400,000 booleans and 500,000 numbers. The
        // numbers start at 1 and the booleans are all true, so AND meets no false value that could
        // settle its result early.
        if (i % 10 == 9) data.push_back(Value::from("x"));
        else if (i % 2) data.push_back(Value::boolean(true));
        else data.push_back(Value::number(i + 1));
    }
    return Value::from(*Array::make(1000, 1000, std::move(data)));
}

void run(benchmark::State& state, const char* name, const std::vector<Arg>& args) {
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}

void BM_AndMillion(benchmark::State& state) { run(state, "AND", {{million_mixed(), true}}); }
BENCHMARK(BM_AndMillion)->Unit(benchmark::kMillisecond);

void BM_IfMillionConditions(benchmark::State& state) {
    run(state, "IF", {{million_mixed(), true}, {Value::from("yes"), false}, {Value::number(0), false}});
}
BENCHMARK(BM_IfMillionConditions)->Unit(benchmark::kMillisecond);

void BM_IsNumberLiftedMillion(benchmark::State& state) { run(state, "ISNUMBER", {{million_mixed(), true}}); }
BENCHMARK(BM_IsNumberLiftedMillion)->Unit(benchmark::kMillisecond);

}  // namespace
