/*
 * Times turning the parsed formulas of a 100,000-row workbook back into text; the trees are built
 * once before the timed loop, so parsing stays out of the result.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orlith_formula/printer.h"
#include "workbook.h"

using orlith_formula::ast::Expr;

static void BM_PrintWorkbook(benchmark::State& state) {
    const std::vector<Expr> trees = workbook_trees();
    for (auto _ : state) {
        for (const Expr& tree : trees) {
            std::string text = orlith_formula::printer::print(tree);
            benchmark::DoNotOptimize(text);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(trees.size()));
}
BENCHMARK(BM_PrintWorkbook)->Unit(benchmark::kMillisecond);
