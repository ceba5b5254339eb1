/*
 * Times two basic operations on cell values: turning a double into text, and copying a value of
 * each of four kinds with the heap allocations counted.
 */
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "orlith_core/number_text.h"
#include "orlith_core/value.h"


namespace {

using orlith_core::value::Array;
using orlith_core::value::number_to_text;
using orlith_core::value::Value;

void BM_NumberToText(benchmark::State& state) {
    // The sum 0.1 + 0.2 is not exactly 0.3 in binary, and 9007199254740992 is 2 to the 53rd.
    const double inputs[] = {0.1 + 0.2, 1.0 / 7, -1234.5, 1e-9, 9.99e-10, 9007199254740992.0, 42, 314.159265358979};
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(number_to_text(inputs[i++ % std::size(inputs)]));
    }
}
BENCHMARK(BM_NumberToText);

// Copy and destroy text and array values; reports allocations per copy (must be 0).
void BM_CopyValue(benchmark::State& state) {
    const Value values[] = {Value::number(1), Value::from("a text long enough to need the heap"),
                            Value::from(Array::row({Value::number(1), Value::number(2)})), Value::boolean(true)};
    // Read after the values are built, so their own allocations stay out of the count.
    std::size_t before = orlith_bench::allocations();
    std::size_t i = 0;
    for (auto _ : state) {
        // The copy dies at the end of the pass, which puts its destruction inside the timing.
        Value copy = values[i++ % std::size(values)];
        benchmark::DoNotOptimize(copy);
    }
    state.counters["allocs_per_copy"] =
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_CopyValue);

}  // namespace
