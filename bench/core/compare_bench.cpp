/*
 * Times sorting a million values and comparing single pairs. Generators with fixed seeds build the
 * input, sort_copies sorts a new copy of it in each pass, and a standard stable sort of bare
 * doubles gives a yardstick. compare_pairs walks neighbouring values and also reports the
 * allocations made on the way.
 */
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_core/compare.h"

using namespace orlith_core::value;

namespace {

constexpr std::size_t N = 1'000'000;

std::vector<Value> random_numbers() {
    // The fixed seed repeats the same numbers in each run. Another standard library may turn the
    // same engine output into different doubles.
    std::mt19937_64 rng(1);
    std::uniform_real_distribution<double> dist(-1e6, 1e6);
    std::vector<Value> values;
    values.reserve(N);
    for (std::size_t i = 0; i < N; ++i) values.push_back(Value::number(dist(rng)));
    return values;
}

std::vector<Value> random_short_texts() {
    std::mt19937_64 rng(2);
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ";
    std::vector<Value> values;
    values.reserve(N);
    std::string text;
    for (std::size_t i = 0; i < N; ++i) {
        // Lengths run from 4 to 12, since rng() % 9 gives 0 to 8.
        text.assign(4 + rng() % 9, ' ');
        // sizeof counts the terminating zero, so one is taken off to leave the 63 usable
        // characters.
        for (char& c : text) c = letters[rng() % (sizeof letters - 1)];
        values.push_back(Value::from(text));
    }
    return values;
}

void sort_copies(benchmark::State& state, const std::vector<Value>& input) {
    for (auto _ : state) {
        state.PauseTiming();
        // Without a new copy, every pass after the first would sort input already in order. The
        // pause keeps the copying out of the time, but the copy is released with the clock
        // running.
        std::vector<Value> values = input;
        state.ResumeTiming();
        sort_values(values);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
}

void BM_SortNumbers(benchmark::State& state) { sort_copies(state, random_numbers()); }
BENCHMARK(BM_SortNumbers)->Unit(benchmark::kMillisecond);

void BM_SortShortTexts(benchmark::State& state) { sort_copies(state, random_short_texts()); }
BENCHMARK(BM_SortShortTexts)->Unit(benchmark::kMillisecond);

// The floor on this machine: the standard library's stable sort of the same numbers as bare doubles.
void BM_BaselineStdStableSortDoubles(benchmark::State& state) {
    std::vector<double> input;
    // The same seed as in BM_SortNumbers, so both sort the same numbers.
    for (const Value& v : random_numbers()) input.push_back(v.as_number());
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<double> numbers = input;
        state.ResumeTiming();
        std::stable_sort(numbers.begin(), numbers.end());
        benchmark::DoNotOptimize(numbers.data());
    }
}
BENCHMARK(BM_BaselineStdStableSortDoubles)->Unit(benchmark::kMillisecond);

// Needs at least two values, because the index wraps modulo the size less one.
void compare_pairs(benchmark::State& state, const std::vector<Value>& values) {
    const std::size_t before = orlith_bench::allocations();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(compare(values[i], values[i + 1]));
        // For 8 values the index goes 0, 2, 4, 6, then 8 % 7 = 1, 3, 5 and back to 0. All seven
        // neighbouring pairs get compared, and i + 1 stays in range.
        i = (i + 2) % (values.size() - 1);
    }
    // A total for the whole run, not a mean, so even one allocation shows up.
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}

void BM_CompareNumbers(benchmark::State& state) {
    // Neighbours within 1e-13 so every call pays for the 15-digit round trip.
    std::vector<Value> values;
    for (int i = 0; i < 1000; ++i) {
        const double x = 0.1 * i + 0.2;
        values.push_back(Value::number(x));
        // The relative step of 1e-14 is well above the spacing of doubles, about 2e-16, so the two
        // remain distinct numbers.
        values.push_back(Value::number(x + x * 1e-14));
    }
    compare_pairs(state, values);
}
BENCHMARK(BM_CompareNumbers);

void BM_CompareMixedTexts(benchmark::State& state) {
    // Neighbours differ in letter case, sharp s against SS, dotted capital I, and final sigma, so
    // plain ASCII folding does not cover them all.
    const std::vector<Value> values = {
        Value::from("Invoice 2024"), Value::from("INVOICE 2024"), Value::from("Stra\u00dfe"), Value::from("STRASSE"),
        Value::from("\u0130stanbul"),  Value::from("istanbul"),     Value::from("\u0391\u03a3"), Value::from("\u03b1\u03c2"),
    };
    compare_pairs(state, values);
}
BENCHMARK(BM_CompareMixedTexts);

}  // namespace
