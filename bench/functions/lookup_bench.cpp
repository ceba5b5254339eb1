/*
 * Times three kinds of search: a binary search in sorted numbers, a linear search for a text, and
 * a database sum that tests every record against criteria. The first two call the lookup routines
 * directly on plain vectors, while DSUM goes through the registry with arrays as arguments. All
 * data is in place before timing starts.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_functions/database.h"
#include "orlith_functions/lookup_family.h"
#include "orlith_functions/registry.h"
#include "no_ctx.h"

using orlith_core::value::Array;
using orlith_core::value::Value;
namespace lf = orlith_functions::lookup_family;

namespace {

void BM_BsearchLastMillionSorted(benchmark::State& state) {
    std::vector<Value> values;
    values.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) values.push_back(Value::number(i * 2.0));
    // The values are even and the key is odd, so it equals none of them: it falls between
    // 1,234,566 at index 617,283 and 1,234,568. Halving a million values takes about 20 steps.
    const Value key = Value::number(1'234'567.0);
    for (auto _ : state) benchmark::DoNotOptimize(lf::bsearch_last(key, values, false));
}
BENCHMARK(BM_BsearchLastMillionSorted)->Unit(benchmark::kNanosecond);

// The key sits at the end, so every value is compared.
void BM_FindExactTextHundredThousand(benchmark::State& state) {
    std::vector<Value> values;
    values.reserve(100'000);
    for (int i = 0; i < 100'000; ++i) values.push_back(Value::from("Item " + std::to_string(i)));
    // Differs from the last value, Item 99999, in letter case only, so finding it relies on a
    // comparison that ignores case.
    const Value key = Value::from("ITEM 99999");
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(lf::find_exact(key, values));
    // The total over all iterations; the values and the key were allocated before the first
    // reading and do not count.
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
}
BENCHMARK(BM_FindExactTextHundredThousand)->Unit(benchmark::kMicrosecond);

// Three conditions in one criteria row: a text prefix, a range and a number.
void BM_DsumHundredThousandRecords(benchmark::State& state) {
    constexpr std::size_t RECORDS = 100'000;
    std::vector<Value> cells = {Value::from("Region"), Value::from("Age"), Value::from("Amount")};
    // One row more than the records, for the labels already in the vector.
    cells.reserve((RECORDS + 1) * 3);
    const char* regions[] = {"North", "South", "East", "West"};
    for (std::size_t i = 0; i < RECORDS; ++i) {
        cells.push_back(Value::from(regions[i % 4]));
        cells.push_back(Value::number(static_cast<double>(i % 90)));
        cells.push_back(Value::number(static_cast<double>(i % 1000)));
    }
    const Value db = Value::from(*Array::make(RECORDS + 1, 3, std::move(cells)));
    // The labels repeat those of the database, which ties each condition to its column. All three
    // must hold at once: record 32 is North, 32 and 32 and passes, while record 0 is North but
    // fails the >30 test.
    const Value criteria = Value::from(*Array::make(
        2, 3,
        {Value::from("Region"), Value::from("Age"), Value::from("Amount"), Value::from("no"), Value::from(">30"),
         Value::from("<500")}));
    const orlith_functions::Arg args[] = {{db, true}, {Value::from("Amount"), false}, {criteria, true}};
    const orlith_functions::FnSpec& dsum = *orlith_functions::lookup("DSUM");
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(orlith_functions::call(dsum, args, ctx));
}
BENCHMARK(BM_DsumHundredThousandRecords)->Unit(benchmark::kMillisecond);

}  // namespace
