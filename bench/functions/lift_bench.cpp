/*
 * Times the lifting of a one-argument function over a million cells. It calls the lifting routine
 * directly with a hand-made function description, so registry lookup and dispatch play no part.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "orlith_functions/lift.h"
#include "orlith_functions/util.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

// ABS as a family would write it.
Value abs_fn(std::span<const Arg> args, Ctx&) {
    const auto x = util::num(args, 0);
    // A failed conversion is returned as the result for that cell.
    if (!x) return util::finish(x.error());
    return util::finish(Value::number(std::fabs(x.value())));
}

// One entry for the single argument, marking it as lifted.
constexpr std::uint8_t KINDS[] = {LIFTED};

void BM_CallLiftedMillion(benchmark::State& state) {
    std::vector<Value> data;
    data.reserve(1'000'000);
    // Odd positions are negative, so 3 becomes -3 while 4 stays 4.
    for (int i = 0; i < 1'000'000; ++i) data.push_back(Value::number(i % 2 ? -i : i));
    const std::vector<Arg> args = {{Value::from(*Array::make(1000, 1000, std::move(data))), true}};
    const FnSpec spec{"ABS", KINDS, "", "", 1, 1, abs_fn};
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(lift::call_lifted(spec, args, ctx));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_CallLiftedMillion)->Unit(benchmark::kMillisecond);

}  // namespace
