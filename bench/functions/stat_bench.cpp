/*
 * Times the statistical functions, mostly on a million cells, from simple moments to LINEST,
 * distributions and hypothesis tests. Small builders turn seeded random numbers into range
 * arguments, and run looks the function up once and calls it repeatedly on them. Benchmarks that
 * need an allocation count or several functions per iteration have loops of their own.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "orlith_functions/registry.h"
#include "orlith_functions/stat/aggregate.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

constexpr std::size_t MILLION = 1'000'000;

// xorshift64: the same inputs on every run.
struct Rng {
    std::uint64_t s;
    // Needs a non-zero state, because 0 maps to itself.
    std::uint64_t next() {
        s ^= s << 13;
        s ^= s >> 7;
        s ^= s << 17;
        return s;
    }
    // Keeps 53 bits, as many as a double holds exactly, so the result stays below 1.
    double unit() { return static_cast<double>(next() >> 11) / 9007199254740992.0; }
};

// n distinct numbers in random order, as cells of a range.
std::vector<Value> distinct(std::size_t n) {
    // The fixed seed means that benchmarks using this data work on the very same numbers and their
    // times can be compared.
    Rng rng{56};
    std::vector<Value> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(Value::number(rng.unit() * 1e6));
    return out;
}

Value range_of(std::vector<Value> cells, std::size_t cols) {
    // The cell count must be a multiple of cols, as the division drops any remainder: 1,000,000
    // cells in 1000 columns make 1000 rows. It also has to come before the move empties the
    // vector.
    const std::size_t rows = cells.size() / cols;
    return Value::from(*Array::make(rows, cols, std::move(cells)));
}

Arg million_range() { return {range_of(distinct(MILLION), 1000), true}; }

void run(benchmark::State& state, const char* name, std::vector<Arg> args) {
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
}

void BM_AverageMillion(benchmark::State& state) { run(state, "AVERAGE", {million_range()}); }
BENCHMARK(BM_AverageMillion)->Unit(benchmark::kMillisecond);

void BM_StdevSMillion(benchmark::State& state) { run(state, "STDEV.S", {million_range()}); }
BENCHMARK(BM_StdevSMillion)->Unit(benchmark::kMillisecond);

// The thirteen moment functions, one after another, over the same million numbers.
void BM_ThirteenMomentsMillion(benchmark::State& state) {
    static constexpr const char* NAMES[] = {"AVERAGE", "VAR.S", "VAR.P",  "STDEV.S", "STDEV.P", "VARA", "VARPA",
                                            "STDEVA",  "STDEVPA", "DEVSQ", "SKEW",   "SKEW.P",  "KURT"};
    // Built once and shared by the thirteen calls, so one iteration reads the same range thirteen
    // times. Unlike in run, the lookups are inside the timed loop.
    const std::vector<Arg> args{million_range()};
    NoCtx ctx;
    for (auto _ : state)
        for (const char* name : NAMES) benchmark::DoNotOptimize(call(*lookup(name), args, ctx));
}
BENCHMARK(BM_ThirteenMomentsMillion)->Unit(benchmark::kMillisecond);

// With an even count the median is the mean of the 500,000th and 500,001st numbers in order, so
// two positions have to be found.
void BM_MedianMillion(benchmark::State& state) { run(state, "MEDIAN", {million_range()}); }
BENCHMARK(BM_MedianMillion)->Unit(benchmark::kMillisecond);

void BM_PercentileIncMillion(benchmark::State& state) {
    // The rank is 0.37 x 999,999 = 369,999.63, which falls between two numbers in sorted order, so
    // the result has to be interpolated.
    run(state, "PERCENTILE.INC", {million_range(), {Value::number(0.37), false}});
}
BENCHMARK(BM_PercentileIncMillion)->Unit(benchmark::kMillisecond);

// LARGE(range, {1;...;10}): ten lifted calls, each on the whole range.
void BM_LargeTenKMillion(benchmark::State& state) {
    std::vector<Value> ks;
    // The ranks are 1000, 2000 and so on to 10,000. The column is passed with false, as an array
    // and not as a range, unlike the bins of FREQUENCY.
    for (int k = 1; k <= 10; ++k) ks.push_back(Value::number(k * 1000));
    run(state, "LARGE", {million_range(), {range_of(std::move(ks), 1), false}});
}
BENCHMARK(BM_LargeTenKMillion)->Unit(benchmark::kMillisecond);

// No number repeats, so there is no mode, which can be known only after the whole range has been
// read.
void BM_ModeDistinctMillion(benchmark::State& state) { run(state, "MODE", {million_range()}); }
BENCHMARK(BM_ModeDistinctMillion)->Unit(benchmark::kMillisecond);

void BM_FrequencyTenThousandBins(benchmark::State& state) {
    std::vector<Value> bins;
    // The bounds 0, 100, ..., 999,900 span the data, so about 100 numbers fall between
    // neighbouring bounds.
    for (std::size_t i = 0; i < 10'000; ++i) bins.push_back(Value::number(static_cast<double>(i) * 100));
    run(state, "FREQUENCY", {million_range(), {range_of(std::move(bins), 1), true}});
}
BENCHMARK(BM_FrequencyTenThousandBins)->Unit(benchmark::kMillisecond);

// SUBTOTAL(9, ...) as the evaluator hands it over: one range value.
void BM_AggregateSumMillion(benchmark::State& state) {
    // Kept in a local because the span passed below only points at it. Calling the aggregate
    // directly leaves the registry out of the timing.
    const Value range = range_of(distinct(MILLION), 1000);
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(stat::aggregate_values(9, {&range, 1}));
    state.counters["allocs/call"] =
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_AggregateSumMillion)->Unit(benchmark::kMillisecond);

// n probabilities in (0, 1) as one column.
Arg probabilities(std::size_t n) {
    Rng rng{58};
    std::vector<Value> out;
    out.reserve(n);
    // Squeezes [0, 1) inwards so that neither end is reached: a draw of 0 gives about 1e-9, and
    // one close to 1 gives about 1 - 1e-9. An inverse distribution has no finite value at both
    // ends.
    for (std::size_t i = 0; i < n; ++i) out.push_back(Value::number((rng.unit() + 1e-9) / (1 + 2e-9)));
    return {range_of(std::move(out), 1), true};
}

Arg number(double x) { return {Value::number(x), false}; }

void BM_NormSInvLifted(benchmark::State& state) { run(state, "NORM.S.INV", {probabilities(100'000)}); }
BENCHMARK(BM_NormSInvLifted)->Unit(benchmark::kMillisecond);

// x spread over [-6, 6), where Φ takes both its series and its tail forms.
void BM_NormDistLifted(benchmark::State& state) {
    Rng rng{59};
    std::vector<Value> xs;
    for (std::size_t i = 0; i < 100'000; ++i) xs.push_back(Value::number(rng.unit() * 12 - 6));
    // Mean 0, deviation 1 and TRUE for cumulative; only x is a column, so the function is
    // evaluated once per x.
    run(state, "NORM.DIST", {{range_of(std::move(xs), 1), true}, number(0), number(1), {Value::boolean(true), false}});
}
BENCHMARK(BM_NormDistLifted)->Unit(benchmark::kMillisecond);

void BM_ChisqInvLifted(benchmark::State& state) { run(state, "CHISQ.INV", {probabilities(10'000), number(10)}); }
BENCHMARK(BM_ChisqInvLifted)->Unit(benchmark::kMillisecond);

void BM_TInvLifted(benchmark::State& state) { run(state, "T.INV", {probabilities(10'000), number(10)}); }
BENCHMARK(BM_TInvLifted)->Unit(benchmark::kMillisecond);

// Two million-cell columns of paired numbers, y near 0.7 x.
std::vector<Arg> million_pairs() {
    Rng rng{57};
    std::vector<Value> ys, xs;
    ys.reserve(MILLION);
    xs.reserve(MILLION);
    for (std::size_t i = 0; i < MILLION; ++i) {
        // One pass fills both columns, so row i of y belongs to row i of x. The noise lies in [0,
        // 50), which puts a fitted slope near 0.7 and an intercept near 25.
        const double x = rng.unit() * 1000;
        xs.push_back(Value::number(x));
        ys.push_back(Value::number(0.7 * x + rng.unit() * 50));
    }
    // y comes first, the order SLOPE expects; CORREL gives the same result either way.
    return {{range_of(std::move(ys), 1), true}, {range_of(std::move(xs), 1), true}};
}

void BM_CorrelMillion(benchmark::State& state) { run(state, "CORREL", million_pairs()); }
BENCHMARK(BM_CorrelMillion)->Unit(benchmark::kMillisecond);

void BM_SlopeMillion(benchmark::State& state) { run(state, "SLOPE", million_pairs()); }
BENCHMARK(BM_SlopeMillion)->Unit(benchmark::kMillisecond);

// LINEST(y, x, TRUE, TRUE) over n observations of k random variables.
std::vector<Arg> design(std::size_t n, std::size_t k) {
    Rng rng{60};
    std::vector<Value> ys, xs;
    ys.reserve(n);
    xs.reserve(n * k);
    for (std::size_t i = 0; i < n; ++i) {
        double y = 0;
        for (std::size_t j = 0; j < k; ++j) {
            const double x = rng.unit() * 100;
            // The true coefficients are 1, 2, ..., k. With k = 2 and x values 10 and 20, y is 10 +
            // 40 = 50 plus noise below 1.
            y += x * static_cast<double>(j + 1);
            // The k values of one observation go in together, so they form one row when the vector
            // is cut into k columns.
            xs.push_back(Value::number(x));
        }
        ys.push_back(Value::number(y + rng.unit()));
    }
    return {{range_of(std::move(ys), 1), true},
            {range_of(std::move(xs), k), true},
            {Value::boolean(true), false},
            {Value::boolean(true), false}};
}

void BM_LinestStats100kBy10(benchmark::State& state) { run(state, "LINEST", design(100'000, 10)); }
BENCHMARK(BM_LinestStats100kBy10)->Unit(benchmark::kMillisecond);

void BM_LinestMostVariables(benchmark::State& state) { run(state, "LINEST", design(2048, 1024)); }
// About two million x cells with 1024 variables make a slow fit, so the count is fixed at two
// iterations.
BENCHMARK(BM_LinestMostVariables)->Unit(benchmark::kMillisecond)->Iterations(2);

// One variable too many: refused before the x block is read or a matrix allocated.
void BM_LinestTooManyVariables(benchmark::State& state) {
    const FnSpec& spec = *lookup("LINEST");
    // Built before the counter is read, so the 2,099,200 x cells do not show up in allocs/call.
    // The loop is written out here because run in this file keeps no such count.
    const std::vector<Arg> args = design(2048, 1025);
    NoCtx ctx;
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
    state.counters["allocs/call"] =
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_LinestTooManyVariables)->Unit(benchmark::kMicrosecond);

Arg flag(bool b) { return {Value::boolean(b), false}; }

void BM_BinomDistCumulative10kTrials(benchmark::State& state) {
    // Covers the counts 0 to 4999, one short of the mean 5000, so the result is a little under one
    // half.
    run(state, "BINOM.DIST", {number(4999), number(10'000), number(0.5), flag(true)});
}
BENCHMARK(BM_BinomDistCumulative10kTrials)->Unit(benchmark::kMillisecond);

// A cumulative span of exactly the 1,000,000 counts allowed.
void BM_HypgeomCumulativeMillionSpan(benchmark::State& state) {
    // The smallest possible count is 2e6 + 2e6 - 4e6 = 0, so the span starts at 0. It ends at 1e6,
    // which is also the mean, 2e6 x 2e6 / 4e6.
    run(state, "HYPGEOM.DIST", {number(1e6), number(2e6), number(2e6), number(4e6), flag(true)});
}
BENCHMARK(BM_HypgeomCumulativeMillionSpan)->Unit(benchmark::kMillisecond);

void BM_BinomInv1e15Trials(benchmark::State& state) {
    // The answer lies near 5e14. That is below 2^53, so neighbouring counts are still distinct
    // doubles.
    run(state, "BINOM.INV", {number(1e15), number(0.5), number(0.5)});
}
BENCHMARK(BM_BinomInv1e15Trials)->Unit(benchmark::kMillisecond);

// Past 2^53 the bisection stops where neighbouring counts are more than 1 apart.
void BM_BinomInv1e300Trials(benchmark::State& state) {
    // Near the mean 5e299 adjacent doubles are about 7e283 apart, so a search that waited for a
    // gap of 1 would not end.
    run(state, "BINOM.INV", {number(1e300), number(0.5), number(0.5)});
}
BENCHMARK(BM_BinomInv1e300Trials)->Unit(benchmark::kMillisecond);

void BM_TTestWelchMillion(benchmark::State& state) {
    std::vector<Arg> args = million_pairs();
    // Two tails, then type 3, the test for unequal variances, which ignores how the rows pair up.
    args.push_back(number(2));
    args.push_back(number(3));
    run(state, "T.TEST", std::move(args));
}
BENCHMARK(BM_TTestWelchMillion)->Unit(benchmark::kMillisecond);

void BM_TTestPairedMillion(benchmark::State& state) {
    std::vector<Arg> args = million_pairs();
    args.push_back(number(2));
    // Type 1 is the paired test, which works on the row-by-row differences and so depends on the
    // two columns matching.
    args.push_back(number(1));
    run(state, "T.TEST", std::move(args));
}
BENCHMARK(BM_TTestPairedMillion)->Unit(benchmark::kMillisecond);

void BM_ChisqTest1000By1000(benchmark::State& state) {
    std::vector<Value> actual = distinct(MILLION);
    // 5e5 is the middle of the range the actual numbers are drawn from. Both tables must have the
    // same shape; 1000 x 1000 gives 999 x 999 = 998,001 degrees of freedom.
    std::vector<Value> expected(MILLION, Value::number(5e5));
    run(state, "CHISQ.TEST", {{range_of(std::move(actual), 1000), true}, {range_of(std::move(expected), 1000), true}});
}
BENCHMARK(BM_ChisqTest1000By1000)->Unit(benchmark::kMillisecond);

}  // namespace
