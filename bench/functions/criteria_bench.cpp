/*
 * Measures how fast a criterion, parsed once from its text, is matched against values. The cases
 * run from a numeric comparison, through a wildcard over many short texts, to a long pattern that
 * cannot match. Each prepares its criterion and values before the timed loop, so only matching is
 * timed.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "alloc_counter.h"
#include "orlith_functions/criterion.h"

using namespace orlith_functions::criteria;
using orlith_core::value::Value;

namespace {

void BM_NumericMatch(benchmark::State& state) {
    const Criterion c = Criterion::parse_text(">=10");
    // The numbers lie below, at and above the limit of 10, and the last value is a text holding
    // digits.
    const Value values[] = {Value::number(9.5), Value::number(10), Value::number(1e6), Value::from("12")};
    for (auto _ : state) {
        for (const Value& v : values) benchmark::DoNotOptimize(c.matches(v));
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(values)));
}
BENCHMARK(BM_NumericMatch);

void BM_WildcardOverMillionShortTexts(benchmark::State& state) {
    std::mt19937_64 rng(3);
    std::vector<Value> texts;
    texts.reserve(1'000'000);
    std::string t;
    for (int i = 0; i < 1'000'000; ++i) {
        t.assign(3 + rng() % 10, ' ');
        for (char& ch : t) ch = "abcdeABCDE-"[rng() % 11];
        texts.push_back(Value::from(t));
    }
    const Criterion c = Criterion::parse_text("a*c");
    // Read after the texts and the criterion are built, so their allocations are left out; the
    // counter then holds the total over all iterations, not a figure per pass.
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        std::size_t n = 0;
        for (const Value& v : texts) n += c.matches(v);
        benchmark::DoNotOptimize(n);
    }
    state.counters["allocs"] = static_cast<double>(orlith_bench::allocations() - before);
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_WildcardOverMillionShortTexts)->Unit(benchmark::kMillisecond);

// The longest pattern, alternating letters and stars, that fails only at the end
// of the longest text.
void BM_LongPatternLongText(benchmark::State& state) {
    std::string pattern;
    // 127 pairs of a letter and a star plus the final b make 255 characters.
    for (int i = 0; i < 127; ++i) pattern += "a*";
    pattern += "b";
    const Criterion c = Criterion::parse_text(pattern);
    const Value text = Value::from(std::string(32'767, 'a'));
    for (auto _ : state) benchmark::DoNotOptimize(c.matches(text));
}
BENCHMARK(BM_LongPatternLongText)->Unit(benchmark::kMillisecond);

}  // namespace
