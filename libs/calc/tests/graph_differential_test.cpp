/*
 * Applies the same random inserts and removals to a Graph and to a plain ordered map, and after
 * each step compares the graph's dependents queries with a linear scan of the map. The scan takes
 * its entries from Graph::entries, so the test covers how the indexes are kept and searched, not
 * how an area is classified. Both answers are sorted but keep their repeats, so a missing or
 * doubled match shows. The fixed seed makes a failing step repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "orlith_calc/recalc/graph.h"

using orlith_calc::CellKey;
using orlith_calc::eval::PrecedentArea;
using orlith_calc::recalc::Graph;
using orlith_calc::recalc::Node;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

namespace {

// Ends are inclusive, so A1:A5 and A5:A9 overlap in row 5. Both ranges must have start at or
// before end.
bool overlaps(const RangeRef& a, const RangeRef& b) {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

// The oracle: every node's indexed entries scanned one by one, each match counted once.
std::vector<CellKey> scan(const std::map<CellKey, std::vector<PrecedentArea>>& nodes, std::uint64_t sheet,
                          const RangeRef& q) {
    std::vector<CellKey> out;
    for (const auto& [key, areas] : nodes) {
        const auto e = Graph::entries(areas);
        for (const CellKey& c : e.cells) {
            if (c.sheet == sheet && overlaps({c.cell, c.cell}, q)) out.push_back(key);
        }
        // An area narrow enough to go by column has one entry for each column, so a query across
        // two of its columns lists the node twice, as the graph does.
        for (const auto& s : e.columns) {
            if (s.sheet == sheet && overlaps({{s.first_row, s.col}, {s.last_row, s.col}}, q)) out.push_back(key);
        }
        for (const PrecedentArea& w : e.wide) {
            if (w.sheet == sheet && overlaps(w.range, q)) out.push_back(key);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

class Random {
public:
    std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
    bool chance(std::uint32_t percent) { return below(100) < percent; }

    // Few sheets, rows and columns, so indexes fill up, rebuild and empty again.
    RangeRef range() {
        const std::uint32_t row = below(60);
        const std::uint32_t col = below(8);
        // The third shape runs from col to at least col + 64, which is 65 columns or more and so
        // past the 64 that are still split by column.
        switch (below(5)) {
            case 0:
                return {{row, col}, {row, col}};
            case 1:
                return {{row, col}, {row + below(30), col + below(4)}};
            case 2:
                return {{row, col}, {row + below(10), col + 64 + below(40)}};  // wide
            case 3:
                return {{0, col}, {orlith_core::addr::MAX_ROW, col}};  // whole column
            default:
                return {{row, 0}, {row + below(3), orlith_core::addr::MAX_COL}};  // whole rows
        }
    }
    // There are only 2 * 80 * 10 = 1600 cells, so keys recur: inserts often replace a node and
    // removals often find one.
    CellKey cell() { return {below(2), {below(80), below(10)}}; }

private:
    std::mt19937_64 rng_{2026};
};

}  // namespace

TEST(GraphDifferential, QueriesMatchAScanOfEveryNode) {
    Random rnd;
    Graph graph;
    std::map<CellKey, std::vector<PrecedentArea>> nodes;
    for (int step = 0; step < 3000; ++step) {
        const CellKey key = rnd.cell();
        if (rnd.chance(60)) {
            Node node;
            const std::uint32_t count = rnd.below(4);
            for (std::uint32_t i = 0; i < count; ++i) node.precedents.push_back({rnd.below(2), rnd.range()});
            // Recorded before the move below empties the node's list.
            nodes[key] = node.precedents;
            graph.insert(key, std::move(node));
        } else {
            nodes.erase(key);
            // The key may be absent, in which case the graph must stay as it was.
            graph.remove(key);
        }
        // Settling only now and then lets the queries meet indexes with unsettled edits as well as
        // settled ones.
        if (rnd.chance(10)) graph.settle();

        ASSERT_EQ(graph.nodes().size(), nodes.size());
        for (int q = 0; q < 4; ++q) {
            const CellKey at = rnd.cell();
            std::vector<CellKey> got;
            graph.dependents(at.sheet, at.cell.row, at.cell.col, got);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, scan(nodes, at.sheet, {at.cell, at.cell})) << "step " << step;

            // Small and huge ranges, narrow and wide, take both ways through each index.
            const std::uint64_t sheet = rnd.below(2);
            const RangeRef r = rnd.range();
            // The queries append to the vector, so the earlier answer has to go first.
            got.clear();
            graph.dependents_of_range(sheet, r, got);
            std::sort(got.begin(), got.end());
            ASSERT_EQ(got, scan(nodes, sheet, r)) << "step " << step;
        }
        if (rnd.chance(5)) {
            const auto it = nodes.begin();
            if (it != nodes.end()) {
                ASSERT_EQ(graph.precedents_of(it->first), it->second);
            }
        }
    }
}
