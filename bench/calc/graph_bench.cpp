/*
 * Measures the dependency graph that finds the formulas reading a cell or range: filling it,
 * querying it and copying it. Three small node makers decide how much a formula reads, and build()
 * stores one formula per row and settles the graph before it is queried or copied. Query cases go
 * through measure_query and copy cases through copy_graph. The queried graphs are function
 * statics, so they are built once even when the library calls a benchmark function again with more
 * iterations.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <alloc_counter.h>
#include <orlith_calc/recalc/graph.h>

namespace {

using orlith_calc::CellKey;
using orlith_calc::recalc::Graph;
using orlith_calc::recalc::Node;
using orlith_core::addr::RangeRef;

// The formula in D(r+1) reads A(r+1):B(r+2): two column entries.
Node two_columns(std::uint32_t r) { return Node{{{0, RangeRef{{r, 0}, {r + 1, 1}}}}, false}; }

// The formula in DA(r+1) reads $A(r+1):$CZ(r+1): 104 columns, one wide entry.
Node wide_row(std::uint32_t r) { return Node{{{0, RangeRef{{r, 0}, {r, 103}}}}, false}; }

// The formula in C(r+1) reads A(r+1) and B(r+1): two single cells.
Node two_cells(std::uint32_t r) { return Node{{{0, RangeRef{{r, 0}, {r, 0}}}, {0, RangeRef{{r, 1}, {r, 1}}}}, false}; }

// `col` is the column the formulas stand in. Callers pass one to the right of what `make` reads,
// such as 104 for wide_row's columns 0 to 103, so no formula reads another.
template <typename MakeNode>
Graph build(std::uint32_t formulas, std::uint32_t col, MakeNode make) {
    Graph g;
    for (std::uint32_t r = 0; r < formulas; ++r) g.insert(CellKey{0, {r, col}}, make(r));
    g.settle();
    return g;
}

void insert_million_two_column_formulas_then_settle(benchmark::State& state) {
    constexpr std::uint32_t FORMULAS = 1'000'000;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Node> nodes;
        // The nodes are made while the clock is stopped, so that the timed part moves them into
        // the graph instead of building their range lists.
        nodes.reserve(FORMULAS);
        for (std::uint32_t r = 0; r < FORMULAS; ++r) nodes.push_back(two_columns(r));
        std::optional<Graph> g(std::in_place);
        state.ResumeTiming();
        for (std::uint32_t r = 0; r < FORMULAS; ++r) g->insert(CellKey{0, {r, 3}}, std::move(nodes[r]));
        g->settle();
        benchmark::DoNotOptimize(g->column_ranges().size());
        state.PauseTiming();
        // The graph sits in an optional so that it can be destroyed here, before the clock runs
        // again.
        g.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(insert_million_two_column_formulas_then_settle)->Unit(benchmark::kMillisecond)->Iterations(3);

// Queries append to one reused list, so they allocate nothing.
template <typename Query>
void measure_query(benchmark::State& state, Query query) {
    // clear() keeps the capacity, so up to 65,536 hits fit without the list growing. A larger
    // result would show up in the allocations counter.
    std::vector<CellKey> out;
    out.reserve(1 << 16);
    std::size_t hits = 0;
    const std::size_t before = orlith_bench::allocations();
    for (auto _ : state) {
        out.clear();
        query(out);
        hits = out.size();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["hits"] = static_cast<double>(hits);
    state.counters["allocations"] = benchmark::Counter(static_cast<double>(orlith_bench::allocations() - before),
                                                       benchmark::Counter::kAvgIterations);
}

void dependents_among_million_two_column_formulas(benchmark::State& state) {
    static const Graph g = build(1'000'000, 3, two_columns);
    // Two formulas read A500001: the one made for r = 500,000 through its first row, and the one
    // for r = 499,999 through its second.
    measure_query(state, [](std::vector<CellKey>& out) { g.dependents(0, 500'000, 0, out); });
}
BENCHMARK(dependents_among_million_two_column_formulas)->Unit(benchmark::kNanosecond);

const Graph& ten_thousand_wide_rows() {
    static const Graph g = build(10'000, 104, wide_row);
    return g;
}

void dependents_among_ten_thousand_wide_rows(benchmark::State& state) {
    const Graph& g = ten_thousand_wide_rows();
    measure_query(state, [&](std::vector<CellKey>& out) { g.dependents(0, 5'000, 50, out); });
}
BENCHMARK(dependents_among_ten_thousand_wide_rows)->Unit(benchmark::kNanosecond);

void dependents_of_hundred_square_among_ten_thousand_wide_rows(benchmark::State& state) {
    const Graph& g = ten_thousand_wide_rows();
    measure_query(state, [&](std::vector<CellKey>& out) {
        // Rows 5,000 to 5,099 meet the ranges of 100 formulas, in columns 10 to 103. Columns 104
        // to 109 lie beyond what any of them reads.
        g.dependents_of_range(0, RangeRef{{5'000, 10}, {5'099, 109}}, out);
    });
}
BENCHMARK(dependents_of_hundred_square_among_ten_thousand_wide_rows)->Unit(benchmark::kMicrosecond);

void copy_graph(benchmark::State& state, const Graph& g) {
    for (auto _ : state) {
        Graph copy = g;
        benchmark::DoNotOptimize(copy.nodes().size());
        state.PauseTiming();
        {
            // Takes over the copy's contents and destroys them at the closing brace, while the
            // clock is stopped. Left in `copy`, they would be freed at the end of the loop body,
            // after timing resumes.
            const Graph drop = std::move(copy);
        }
        state.ResumeTiming();
    }
}

void copy_graph_of_400k_wide_rows(benchmark::State& state) { copy_graph(state, build(400'000, 104, wide_row)); }
BENCHMARK(copy_graph_of_400k_wide_rows)->Unit(benchmark::kMillisecond);

void copy_graph_of_400k_two_cell_formulas(benchmark::State& state) { copy_graph(state, build(400'000, 2, two_cells)); }
BENCHMARK(copy_graph_of_400k_two_cell_formulas)->Unit(benchmark::kMillisecond);

}  // namespace
