/*
 * Times engineering functions through the registry in two ways: one call with scalar arguments,
 * and one call over a large array of cells. The array cases generate their texts from fixed seeds
 * or repeating tables before the timed loop and report cells per second. The scalar cases mostly
 * share one function and differ only in the name and arguments captured at registration, chosen to
 * reach cheap, costly and failing paths.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orlith_functions/registry.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

constexpr int CELLS = 1'000'000;

// The data must hold exactly 1000 * 1000 = CELLS values to fill the square. The true flag marks
// the argument as coming from a range, unlike the scalar helpers further down.
Arg range_of(std::vector<Value> data) { return {Value::from(*Array::make(1000, 1000, std::move(data))), true}; }

void BM_ImsumMillionTexts(benchmark::State& state) {
    std::mt19937_64 rng(115);
    std::vector<Value> data;
    data.reserve(CELLS);
    // Each cell is a complex number as text, such as 12.5-340i. The sign between the parts is
    // fixed, so the imaginary part is never positive.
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
        // One to ten digits; ten is the most HEX2DEC accepts, and a ten-digit text starting with 8
        // or above stands for a negative number, so both signs occur.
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

// One call through the registry with scalar arguments.
void one_call(benchmark::State& state, const char* name, std::vector<Arg> args) {
    // The arguments are already built when this function is entered, so the timed loop reuses them
    // and their construction is not measured.
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
}

Arg num(double x) { return {Value::number(x), false}; }
Arg text(const char* t) { return {Value::from(t), false}; }

// The most trapezoid points before the asymptotic series takes over.
BENCHMARK_CAPTURE(one_call, BesselJFourMillionPoints, "BESSELJ", {num(1.9e6), num(0)})
    ->Unit(benchmark::kMillisecond);
// The longest integral: x·cosh t reaches 50 only near t = 33.
BENCHMARK_CAPTURE(one_call, BesselKSmallX, "BESSELK", {num(1e-12), num(1)})->Unit(benchmark::kMicrosecond);
// By the same measure as above, x·cosh t reaches 50 near t = 4.6 when x is 1, so this integral is
// far shorter than the one for the tiny x.
BENCHMARK_CAPTURE(one_call, BesselKOne, "BESSELK", {num(1), num(1)})->Unit(benchmark::kMicrosecond);
// The other Bessel cases stay at orders 0 and 1; this one asks for order 100 with x well below it.
BENCHMARK_CAPTURE(one_call, BesselY, "BESSELY", {num(20), num(100)})->Unit(benchmark::kMicrosecond);
// A prefixed unit to another: two resolutions, one of them through the prefixes.
BENCHMARK_CAPTURE(one_call, ConvertPrefixed, "CONVERT", {num(3), text("kibyte"), text("Mbit")});
// The failing path: xyzzy names no unit, so there is nothing to convert from.
BENCHMARK_CAPTURE(one_call, ConvertNoUnit, "CONVERT", {num(3), text("xyzzy"), text("m")});

void BM_ConvertLiftedHundredThousand(benchmark::State& state) {
    constexpr int N = 100'000;
    // The two tables are paired by index and must stay in step: ft goes to m, Gibyte to bit, kPa
    // to atm. A pair of different kinds would time an error instead of a conversion.
    const char* units[] = {"ft", "km", "mi^2", "Gibyte", "mK", "cel", "lbm", "kPa"};
    const char* to[] = {"m", "m", "m2", "bit", "F", "K", "g", "atm"};
    std::vector<Value> from_cells;
    std::vector<Value> to_cells;
    for (int i = 0; i < N; ++i) {
        from_cells.push_back(Value::from(units[i % 8]));
        to_cells.push_back(Value::from(to[i % 8]));
    }
    // Both unit columns are N by 1, so they are taken row by row together, while the scalar 2.5
    // serves every row.
    const std::vector<Arg> args = {num(2.5), {Value::from(*Array::make(N, 1, std::move(from_cells))), true},
                                   {Value::from(*Array::make(N, 1, std::move(to_cells))), true}};
    const FnSpec& spec = *lookup("CONVERT");
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
    state.SetItemsProcessed(state.iterations() * N);
}
BENCHMARK(BM_ConvertLiftedHundredThousand)->Unit(benchmark::kMillisecond);

}  // namespace
