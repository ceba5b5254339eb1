/*
 * Times three formula forms whose cost lies in control flow and names: a lazy IF, a LAMBDA called
 * by MAKEARRAY, and a defined name. Each tree is parsed once before the loop. IF and the name are
 * evaluated many times per iteration, so the reported time covers the whole batch: 100 ms for a
 * million IFs means 100 ns each.
 */
#include <benchmark/benchmark.h>

#include <cstdint>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_formula/parser.h"
#include "test_host.h"

using namespace orlith_calc::eval;

namespace {

Expr parse(std::string_view text) { return std::move(orlith_formula::parser::parse_syntax(text)).value(); }

// A million evaluations of a lazy IF over one cell.
void BM_IfMillionTimes(benchmark::State& state) {
    test::TestHost host(test::fixture());
    // Row 0, column 2 is C1. With 1500 > 1000 the IF takes C1-1 and gives 1499.
    host.book.sheet_mut(0)->set_value(0, 2, Value::number(1500));
    const Expr tree = parse("=IF(C1>1000,C1-1,C1+1)");
    for (auto _ : state) {
        for (int i = 0; i < 1'000'000; ++i) {
            Evaluator e(host, 0, {19, 10});
            benchmark::DoNotOptimize(e.value(tree));
        }
    }
}
BENCHMARK(BM_IfMillionTimes)->Unit(benchmark::kMillisecond);

void BM_MakeArrayMillion(benchmark::State& state) {
    test::TestHost host(test::fixture());
    const Expr tree = parse("=MAKEARRAY(1000,1000,LAMBDA(r,c,r*c))");
    // One evaluation calls the lambda 1000 * 1000 times, so there is no inner loop here.
    for (auto _ : state) {
        Evaluator e(host, 0, {19, 10});
        benchmark::DoNotOptimize(e.value(tree));
    }
}
BENCHMARK(BM_MakeArrayMillion)->Unit(benchmark::kMillisecond);

// 100,000 uses of one defined name, each parsed anew as the evaluator does
// without a pass host's cache.
void BM_DefinedNameHundredThousandUses(benchmark::State& state) {
    test::TestHost host(test::fixture());
    const Expr tree = parse("=Rate");
    for (auto _ : state) {
        for (int i = 0; i < 100'000; ++i) {
            Evaluator e(host, 0, {19, 10});
            benchmark::DoNotOptimize(e.value(tree));
        }
    }
}
BENCHMARK(BM_DefinedNameHundredThousandUses)->Unit(benchmark::kMillisecond);

}  // namespace
