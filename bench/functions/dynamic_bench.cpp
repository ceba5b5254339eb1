/*
 * Times the array functions SORT, UNIQUE, GROUPBY, SEQUENCE and FILTER on a million rows. A
 * fixed-seed generator fills the columns, so every run sees the same data, and its second argument
 * limits how many different values occur. The inputs are complete before the shared runner starts
 * its timed loop, which holds nothing but the call.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_functions/registry.h"
#include "no_ctx.h"

using orlith_core::value::Array;
using orlith_core::value::Value;
using orlith_functions::Arg;

namespace {

constexpr std::size_t ROWS = 1'000'000;

// Reproducible scattered numbers: a 64-bit LCG's high bits.
std::vector<Value> scattered(std::size_t n, std::uint64_t distinct) {
    std::vector<Value> values;
    values.reserve(n);
    std::uint64_t state = 42;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps modulo 2^64, which is the modulus this generator relies on.
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The shift keeps the upper 31 bits, since the low bits of such a generator repeat
        // quickly. The remainder makes distinct an upper bound on the different values, not a
        // promise that each one turns up.
        values.push_back(Value::number(static_cast<double>((state >> 33) % distinct)));
    }
    return values;
}

Value column(std::vector<Value> values) { return Value::from(Array::column(std::move(values))); }

void run(benchmark::State& state, std::string_view name, const std::vector<Arg>& args) {
    const orlith_functions::FnSpec* spec = orlith_functions::lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(orlith_functions::call(*spec, args, ctx));
}

void BM_SortMillionNumbers(benchmark::State& state) {
    // With 2^30 possible values for a million rows, equal numbers are rare and the sort has to
    // order nearly every pair.
    run(state, "SORT", {Arg{column(scattered(ROWS, 1ULL << 30)), true}});
}
BENCHMARK(BM_SortMillionNumbers)->Unit(benchmark::kMillisecond);

// About 100,000 distinct rows among a million.
void BM_UniqueMillionRows(benchmark::State& state) {
    run(state, "UNIQUE", {Arg{column(scattered(ROWS, 100'000)), true}});
}
BENCHMARK(BM_UniqueMillionRows)->Unit(benchmark::kMillisecond);

// 1,000 text keys, one values column.
void BM_GroupbyMillionRows(benchmark::State& state) {
    std::vector<Value> keys;
    keys.reserve(ROWS);
    for (const Value& k : scattered(ROWS, 1000)) keys.push_back(Value::from("Key " + std::to_string(k.as_number())));
    // Both columns come from the same seed and the same limit, so the value in each row is the
    // very number written in its key.
    run(state, "GROUPBY",
        {Arg{column(std::move(keys)), true}, Arg{column(scattered(ROWS, 1000)), true}, Arg{Value::from("SUM"), false}});
}
BENCHMARK(BM_GroupbyMillionRows)->Unit(benchmark::kMillisecond);

// A single scalar argument and no input array, so the time goes into producing the result.
void BM_SequenceMillion(benchmark::State& state) {
    run(state, "SEQUENCE", {Arg{Value::number(static_cast<double>(ROWS)), false}});
}
BENCHMARK(BM_SequenceMillion)->Unit(benchmark::kMillisecond);

// Keeps every other row.
void BM_FilterMillionRows(benchmark::State& state) {
    std::vector<Value> flags;
    flags.reserve(ROWS);
    for (std::size_t i = 0; i < ROWS; ++i) flags.push_back(Value::boolean(i % 2 == 0));
    run(state, "FILTER", {Arg{column(scattered(ROWS, 1000)), true}, Arg{column(std::move(flags)), true}});
}
BENCHMARK(BM_FilterMillionRows)->Unit(benchmark::kMillisecond);

}  // namespace
