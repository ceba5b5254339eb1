#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orlith_functions/registry.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

struct NoCtx : Ctx {
    orlith_core::date::DateSystem date_system() override { return orlith_core::date::DateSystem::D1900; }
    double now_serial() override { return 0; }
    double random() override { return 0; }
};

constexpr int CELLS = 1'000'000;

Arg range_of(std::vector<Value> data) { return {Value::from(*Array::make(1000, 1000, std::move(data))), true}; }

void BM_ImsumMillionTexts(benchmark::State& state) {
    std::mt19937_64 rng(115);
    std::vector<Value> data;
    data.reserve(CELLS);
    for (int i = 0; i < CELLS; ++i)
        data.push_back(Value::from(std::to_string(rng() % 1000) + "." + std::to_string(rng() % 100) + "-" +
                                   std::to_string(rng() % 1000) + "i"));
    const std::vector<Arg> args = {range_of(std::move(data))};
    const FnSpec& spec = *lookup("IMSUM");
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_ImsumMillionTexts)->Unit(benchmark::kMillisecond);

void BM_Hex2decLiftedMillion(benchmark::State& state) {
    std::mt19937_64 rng(114);
    std::vector<Value> data;
    data.reserve(CELLS);
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    for (int i = 0; i < CELLS; ++i) {
        std::string t(1 + rng() % 10, '0');
        for (char& c : t) c = DIGITS[rng() % 16];
        data.push_back(Value::from(t));
    }
    const std::vector<Arg> args = {range_of(std::move(data))};
    const FnSpec& spec = *lookup("HEX2DEC");
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
    state.SetItemsProcessed(state.iterations() * CELLS);
}
BENCHMARK(BM_Hex2decLiftedMillion)->Unit(benchmark::kMillisecond);

// One call: read the text, compute, write the result.
void BM_OneImCall(benchmark::State& state) {
    const std::vector<Arg> args = {{Value::from("3.5-4.25i"), false}};
    const FnSpec& spec = *lookup("IMSQRT");
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
}
BENCHMARK(BM_OneImCall);

}  // namespace
