#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_formula/adjust.h"
#include "orlith_formula/printer.h"
#include "workbook.h"

using orlith_formula::ast::Expr;
using orlith_formula::adjust::Edit;

// One row inserted halfway down: every formula of the sheet is copied out of the
// document, adjusted and printed again.
static void BM_InsertRowAndReprint(benchmark::State& state) {
    const std::vector<Expr> trees = workbook_trees();
    const Edit edit = Edit::InsertLines{50000, 1, false};
    for (auto _ : state) {
        for (const Expr& tree : trees) {
            Expr adjusted = orlith_formula::adjust::adjust(tree.clone(), "Sheet1", "Sheet1", edit);
            std::string text = orlith_formula::printer::print(adjusted);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trees.size()));
}
BENCHMARK(BM_InsertRowAndReprint)->Unit(benchmark::kMillisecond);

// The copy alone, to tell it apart from the rewrite.
static void BM_CloneWorkbook(benchmark::State& state) {
    const std::vector<Expr> trees = workbook_trees();
    for (auto _ : state) {
        for (const Expr& tree : trees) {
            Expr copy = tree.clone();
            benchmark::DoNotOptimize(copy);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trees.size()));
}
BENCHMARK(BM_CloneWorkbook)->Unit(benchmark::kMillisecond);
