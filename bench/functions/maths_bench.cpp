/*
 * Times SUM, SUMIFS, COUNTIF and three scalar functions, found by name in the registry and invoked
 * through call. Seeded generators build the inputs before the timed loop, so their cost is not
 * measured and runs see equal data. The range functions go through run, which also reports
 * allocations per call; the scalar ones go through run_scalar, which swaps in a new first argument
 * on each iteration.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_functions/registry.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

// xorshift64: the same inputs on every run.
struct Rng {
    std::uint64_t s;
    // The state must not be 0, since shifts and xors leave 0 at 0 for ever; the seeds used here
    // are 1 to 4.
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // The top 53 bits convert to a double exactly, and dividing by 2^53 gives [0, 1), with 1
    // itself left out.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

Value column(std::vector<Value> values) {
    // Read before the move: call arguments have no fixed order, so the vector could be emptied
    // before its size was taken.
    const std::size_t n = values.size();
    return Value::from(*Array::make(n, 1, std::move(values)));
}

// Runs a registered function on fixed arguments, as the evaluator calls it.
void run(benchmark::State& state, const char* name, std::vector<Arg> args) {
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    // Taken after the lookup and the arguments, so the counter covers the loop alone, averaged
    // over its iterations.
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
    state.counters["allocs/call"] =
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations());
}

void BM_SumMillion(benchmark::State& state) {
    Rng rng{1};
    std::vector<Value> data;
    data.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) data.push_back(Value::number(rng.unit() * 1000));
    run(state, "SUM", {{Value::from(*Array::make(1000, 1000, std::move(data))), true}});
}
BENCHMARK(BM_SumMillion)->Unit(benchmark::kMillisecond);

// SUMIFS(amount, region, "east", score, ">=50", category, "<>c") over 100,000 rows.
void BM_SumifsThreeCriteria(benchmark::State& state) {
    const char* regions[] = {"north", "south", "east", "west"};
    const char* categories[] = {"a", "b", "c"};
    Rng rng{2};
    std::vector<Value> amount, region, score, category;
    // A row takes four draws. About 1/4 x 1/2 x 2/3 = 1/12 of the rows meet all three criteria,
    // some 8,300 of 100,000.
    for (int i = 0; i < 100'000; ++i) {
        amount.push_back(Value::number(rng.unit() * 500));
        region.push_back(Value::from(regions[rng.next() % 4]));
        score.push_back(Value::number(static_cast<double>(rng.next() % 100)));
        category.push_back(Value::from(categories[rng.next() % 3]));
    }
    run(state, "SUMIFS",
        {{column(std::move(amount)), true}, {column(std::move(region)), true}, {Value::from("east"), false},
         {column(std::move(score)), true}, {Value::from(">=50"), false}, {column(std::move(category)), true},
         {Value::from("<>c"), false}});
}
BENCHMARK(BM_SumifsThreeCriteria)->Unit(benchmark::kMillisecond);

void BM_CountifWildcard(benchmark::State& state) {
    Rng rng{3};
    std::vector<Value> texts;
    std::string t;
    for (int i = 0; i < 100'000; ++i) {
        // Lengths run from 3 to 12. The blanks only set the length; each is then overwritten with
        // one of 11 characters.
        t.assign(3 + rng.next() % 10, ' ');
        for (char& ch : t) ch = "abcdeABCDE-"[rng.next() % 11];
        texts.push_back(Value::from(t));
    }
    run(state, "COUNTIF", {{column(std::move(texts)), true}, {Value::from("a*c"), false}});
}
BENCHMARK(BM_CountifWildcard)->Unit(benchmark::kMillisecond);

// One call per iteration on a varied first argument, so no branch learns the input.
void run_scalar(benchmark::State& state, const char* name, double second, double scale) {
    Rng rng{4};
    std::vector<double> xs(1024);
    // Centred on 0, so both signs occur: a scale of 1e4 gives [-5000, 5000).
    for (double& x : xs) x = (rng.unit() - 0.5) * scale;
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    std::vector<Arg> args = {{Value::number(0), false}, {Value::number(second), false}};
    std::size_t i = 0;
    for (auto _ : state) {
        // The mask wraps the index from 1023 back to 0, which works because the table size is a
        // power of two.
        args[0].value = Value::number(xs[i++ & 1023]);
        benchmark::DoNotOptimize(call(spec, args, ctx));
    }
}

void BM_Round(benchmark::State& state) { run_scalar(state, "ROUND", 2, 1e4); }
BENCHMARK(BM_Round);

void BM_Mod(benchmark::State& state) { run_scalar(state, "MOD", 7.3, 1e4); }
BENCHMARK(BM_Mod);

void BM_Ceiling(benchmark::State& state) { run_scalar(state, "CEILING", 0.05, 1e4); }
BENCHMARK(BM_Ceiling);

}  // namespace
