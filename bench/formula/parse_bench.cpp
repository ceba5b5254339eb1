#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstddef>
#include <string>
#include <vector>

#include "orlith_formula/parser.h"
#include "orlith_formula/scratch_tree.h"

using orlith_formula::ast::Expr;
using orlith_formula::parser::parse_syntax;

namespace {

// The formulas of a 100,000-row workbook: four columns per row.
std::vector<std::string> workbook_formulas() {
    std::vector<std::string> out;
    out.reserve(400000);
    for (int row = 1; row <= 100000; ++row) {
        const std::string r = std::to_string(row);
        out.push_back("=A" + r + "*2+1");
        out.push_back("=SUM(A" + r + ":B" + r + ")");
        out.push_back("=IF(C" + r + ">1000,C" + r + "-1,C" + r + "+1)");
        out.push_back("=E" + r + "+A" + r);
    }
    return out;
}

}  // namespace

static void BM_ParseWorkbook(benchmark::State& state) {
    const std::vector<std::string> formulas = workbook_formulas();
    for (auto _ : state) {
        for (const std::string& f : formulas) {
            auto tree = parse_syntax(f);
            benchmark::DoNotOptimize(tree);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(formulas.size()));
}
BENCHMARK(BM_ParseWorkbook)->Unit(benchmark::kMillisecond);

// Bytes of the tree of A1*2+1: the root node plus every child block it owns, each
// counted as the allocator's chunk (usable size plus its 8-byte header). The tree
// holds no strings, so child blocks are all it allocates.
static void BM_TreeBytes(benchmark::State& state) {
    const auto tree = parse_syntax("=A1*2+1");
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = sizeof(Expr);
        tree->walk([&](const Expr& e) {
            const auto kids = e.children();
            if (!kids.empty()) bytes += malloc_usable_size(const_cast<Expr*>(kids.data())) + 8;
        });
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["tree_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TreeBytes);

namespace {

// A formula of about `chars` characters adding up terms of A1, as a sheet of long
// formulas holds: too long to keep a tree, so it parses at each calculation.
std::string long_formula(std::size_t chars) {
    std::string text = "=A1*0";
    for (int term = 1; text.size() < chars; ++term) text += "+A1*" + std::to_string(term);
    return text;
}

}  // namespace

static void BM_ParseLongFormula(benchmark::State& state) {
    const std::string formula = long_formula(5000);
    for (auto _ : state) {
        auto tree = parse_syntax(formula);
        benchmark::DoNotOptimize(tree);
    }
}
BENCHMARK(BM_ParseLongFormula)->Unit(benchmark::kMicrosecond);

static void BM_ScratchParseLongFormula(benchmark::State& state) {
    const std::string formula = long_formula(5000);
    for (auto _ : state) {
        const orlith_formula::parser::ScratchTree tree(formula);
        benchmark::DoNotOptimize(tree.tree());
    }
}
BENCHMARK(BM_ScratchParseLongFormula)->Unit(benchmark::kMicrosecond);
