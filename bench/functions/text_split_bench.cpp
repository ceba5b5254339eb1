/*
 * Times text splitting and the regular expression functions on inputs of extreme size or shape.
 * Most go through the registry by way of run; the last one calls the pattern translator directly,
 * so that no matching is included.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_functions/registry.h"
#include "orlith_functions/text/regex_syntax.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

void run(benchmark::State& state, const char* name, const std::vector<Arg>& args) {
    const FnSpec& spec = *lookup(name);
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(call(spec, args, ctx));
}

Arg written(std::string text) { return {Value::from(text), false}; }

// "a,a,a,...": 32,767 characters, 16,383 commas.
std::string comma_list() {
    std::string t;
    // Begins and ends with a letter, so splitting at the commas gives 16,384 pieces, none of them
    // empty.
    for (int i = 0; i < 32'767; ++i) t += i % 2 ? ',' : 'a';
    return t;
}

void BM_TextsplitLongest(benchmark::State& state) { run(state, "TEXTSPLIT", {written(comma_list()), written(",")}); }
BENCHMARK(BM_TextsplitLongest)->Unit(benchmark::kMillisecond);

// One pattern over 100,000 short texts: compiled once, through the cache.
void BM_RegextestLifted100k(benchmark::State& state) {
    const std::vector<std::string> texts = {"order 1234", "no digits", "x-99", "\u00E9t\u00E9 2024"};
    std::vector<Value> data;
    for (std::size_t i = 0; i < 100'000; ++i) data.push_back(Value::from(texts[i % texts.size()]));
    // Four digits at the end match in "order 1234" and the last text, but not in "x-99" or "no
    // digits", so half of the cells match.
    run(state, "REGEXTEST", {{Value::from(*Array::make(100'000, 1, std::move(data))), true}, written("\\d{4}$")});
}
BENCHMARK(BM_RegextestLifted100k)->Unit(benchmark::kMillisecond);

void BM_RegexextractEveryCharacter(benchmark::State& state) {
    // The dot matches one character at a time, and the final 1 asks for all matches, which makes
    // 32,767 results.
    run(state, "REGEXEXTRACT", {written(std::string(32'767, 'a')), written("."), {Value::number(1), false}});
}
BENCHMARK(BM_RegexextractEveryCharacter)->Unit(benchmark::kMillisecond);

// Exponential for a backtracking engine, linear here.
void BM_RegextestNestedStar(benchmark::State& state) {
    // The text has no b, so no match exists and an engine cannot stop early with one.
    run(state, "REGEXTEST", {written(std::string(32'767, 'a')), written("(a*)*b")});
}
BENCHMARK(BM_RegextestNestedStar)->Unit(benchmark::kMillisecond);

// 32,768 empty matches, each to be replaced by 32,767 characters: stops at 131,068 bytes.
void BM_RegexreplaceOverLimit(benchmark::State& state) {
    // The full result would hold over 1,070,000,000 characters. Built from left to right, it
    // passes the limit within the fourth replacement, as 4 x 32,767 is already 131,068.
    run(state, "REGEXREPLACE", {written(std::string(32'767, 'a')), written(""), written(std::string(32'767, 'b'))});
}
BENCHMARK(BM_RegexreplaceOverLimit)->Unit(benchmark::kMillisecond);

// 32 KB of "[\W]", each about 10 KB once rewritten: refused at the rewrite bound.
void BM_RewriteLongestInClassClasses(benchmark::State& state) {
    // Adding four characters at a time ends at 32,764, which is 8,191 classes. At 10 KB each they
    // would grow to about 80 MB if nothing stopped the rewrite.
    std::string pattern;
    while (pattern.size() < 32'763) pattern += "[\\W]";
    for (auto _ : state) benchmark::DoNotOptimize(text::translate_pattern(pattern));
}
BENCHMARK(BM_RewriteLongestInClassClasses)->Unit(benchmark::kMillisecond);

}  // namespace
