/*
 * Times text functions on single texts of 32,767 characters and on long columns of short ones. The
 * inputs are built first, then run looks the function up once and repeats the call. LEN and MID
 * run twice, with argument 0 for ASCII and 1 for mixed text.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_functions/registry.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

// 32,767 characters: ASCII, or with every other one two bytes long when `mixed`.
std::string longest_text(bool mixed) {
    std::string t;
    // Odd positions get the two-byte character, 16,383 of them, so the mixed text takes 49,150
    // bytes.
    for (int i = 0; i < 32'767; ++i) t += mixed && i % 2 ? "\u00E9" : "a";
    return t;
}

void run(benchmark::State& state, const char* name, const std::vector<Arg>& args) {
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
}

Arg column_of(std::size_t n, const std::vector<std::string>& texts) {
    std::vector<Value> data;
    data.reserve(n);
    // Cycles through the texts, so the list must not be empty.
    for (std::size_t i = 0; i < n; ++i) data.push_back(Value::from(texts[i % texts.size()]));
    return {Value::from(*Array::make(n, 1, std::move(data))), true};
}

void BM_LenLongest(benchmark::State& state) {
    run(state, "LEN", {{Value::from(longest_text(state.range(0) != 0)), false}});
}
BENCHMARK(BM_LenLongest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_MidLongest(benchmark::State& state) {
    // In the mixed text, character 30,000 starts after 29,999 characters but 44,998 bytes, so
    // position and byte offset differ.
    run(state, "MID", {{Value::from(longest_text(state.range(0) != 0)), false}, {Value::number(30'000), false}, {Value::number(500), false}});
}
BENCHMARK(BM_MidLongest)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_UpperLifted100k(benchmark::State& state) {
    // Each text fills 25,000 cells; two of the four are plain ASCII and two are not.
    run(state, "UPPER", {column_of(100'000, {"alpha", "Straße", "word", "\u03C3\u03BF\u03C6\u03AF\u03B1"})});
}
BENCHMARK(BM_UpperLifted100k)->Unit(benchmark::kMillisecond);

// Stops at 131,069 bytes without converting the rest of the million cells.
void BM_ConcatMillionCells(benchmark::State& state) { run(state, "CONCAT", {column_of(1'000'000, {"x"})}); }
BENCHMARK(BM_ConcatMillionCells)->Unit(benchmark::kMillisecond);

// 16,000 occurrences in a 32,767-character text.
void BM_SubstituteLongest(benchmark::State& state) {
    std::string t;
    for (int i = 0; i < 16'000; ++i) t += "ab";
    // The pairs make 32,000 characters and the tail adds 767 without a match. Each replacement
    // adds one character, so the full result would have 48,767.
    t.append(32'767 - t.size(), 'c');
    run(state, "SUBSTITUTE", {{Value::from(t), false}, {Value::from("b"), false}, {Value::from("XY"), false}});
}
BENCHMARK(BM_SubstituteLongest)->Unit(benchmark::kMillisecond);

}  // namespace
