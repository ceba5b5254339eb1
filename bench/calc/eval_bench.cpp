/*
 * Times the evaluator on single formulas, and the element-wise addition of two large arrays. The
 * formula cases fill a workbook through column_of_numbers and prepare the syntax tree once, then
 * construct a new Evaluator in each iteration, so parsing stays outside the timed loop. Two of
 * them read the allocation counter just before the loop and hand it to count_allocations
 * afterwards. The array case calls binary_values directly, with no workbook or tree.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/operators.h"
#include "orlith_formula/parser.h"
#include "test_host.h"

using namespace orlith_calc::eval;

namespace {

Expr parse(std::string_view text) { return std::move(orlith_formula::parser::parse_syntax(text)).value(); }

// A workbook whose column A holds the numbers 1, 2, 3, ... in `rows` rows.
test::TestHost column_of_numbers(std::uint32_t rows) {
    test::TestHost host(test::fixture());
    auto& sheet = *host.book.sheet_mut(0);
    // Row 0 gets 1, so a cell holds its own row number in A1 notation: A1 is 1, and =A1*2+1 gives
    // 3.
    for (std::uint32_t r = 0; r < rows; ++r) sheet.set_value(r, 0, Value::number(r + 1));
    return host;
}

// Allocations per evaluation, over the whole run.
void count_allocations(benchmark::State& state, std::size_t before) {
    // Call after the timing loop, when state.iterations() is the number of passes made. Building
    // the Evaluator in each pass counts too.
    state.counters["allocs/eval"] = benchmark::Counter(
        static_cast<double>(orlith_bench::allocations() - before) / static_cast<double>(state.iterations()));
}

void BM_SmallFormula(benchmark::State& state) {
    test::TestHost host = column_of_numbers(1);
    const Expr tree = parse("=A1*2+1");
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        Evaluator e(host, 0, {19, 10});
        benchmark::DoNotOptimize(e.value(tree));
    }
    count_allocations(state, before);
}
BENCHMARK(BM_SmallFormula);

void BM_LongSum5000(benchmark::State& state) {
    test::TestHost host = column_of_numbers(5000);
    Expr tree = parse("=A1");
    // Each step makes the tree so far the left operand, so A1+A2+...+A5000 nests 4,999 additions
    // deep. The loop starts at row 1 because A1 is already the first term.
    for (std::uint32_t row = 1; row < 5000; ++row)
        tree = Expr::binary(BinOp::Add, std::move(tree),
                            Expr::ref({{}, orlith_formula::ast::RefKind::cell({row, 0})}));
    for (auto _ : state) {
        Evaluator e(host, 0, {19, 10});
        benchmark::DoNotOptimize(e.value(tree));
    }
}
BENCHMARK(BM_LongSum5000)->Unit(benchmark::kMicrosecond);

void BM_SumMillionCells(benchmark::State& state) {
    test::TestHost host = column_of_numbers(1'000'000);
    const Expr tree = parse("=SUM(A1:A1000000)");
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        Evaluator e(host, 0, {0, 1});
        benchmark::DoNotOptimize(e.value(tree));
    }
    count_allocations(state, before);
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_SumMillionCells)->Unit(benchmark::kMillisecond);

void BM_AddMillionElementArrays(benchmark::State& state) {
    std::vector<Value> data;
    data.reserve(1'000'000);
    for (int i = 0; i < 1'000'000; ++i) data.push_back(Value::number(i));
    // The shape has to match the million values pushed above. Used as both operands, the array
    // yields 2i at element i.
    const Value a = Value::from(*Array::make(1000, 1000, std::move(data)));
    for (auto _ : state) benchmark::DoNotOptimize(binary_values(BinOp::Add, a, a, DateSystem::D1900));
    state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_AddMillionElementArrays)->Unit(benchmark::kMillisecond);

}  // namespace
