/*
 * Checks which index Graph files each precedent area under, what its dependents queries return,
 * and the state its indexes are in between edits. The helpers turn A1 texts into nodes and sorted
 * answers; the tests then insert, replace and remove nodes and call settle at chosen points. New
 * column entries wait in a pending list, and settle moves them into the built items once there are
 * more than 32. Removing a built entry leaves a tombstone, while a pending one just goes, which is
 * why many tests use 40 formulas to get past the limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "orlith_calc/recalc/graph.h"

using orlith_calc::CellKey;
using orlith_calc::eval::PrecedentArea;
using orlith_calc::recalc::ColumnKey;
using orlith_calc::recalc::Graph;
using orlith_calc::recalc::Node;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

namespace {

// The parse result is used unchecked, so the text must be a valid reference.
PrecedentArea area(const char* a1, std::uint64_t sheet = 0) { return {sheet, *RangeRef::parse(a1)}; }

CellKey cell(const char* a1, std::uint64_t sheet = 0) { return {sheet, *CellRef::parse(a1)}; }

// Order and repeats are kept as given, and each area lies on sheet 0.
Node reading(std::initializer_list<const char*> ranges, bool volatile_ = false) {
    Node node;
    for (const char* r : ranges) node.precedents.push_back(area(r));
    node.volatile_ = volatile_;
    return node;
}

// The dependents as sorted A1 texts, repeats kept.
std::vector<std::string> texts(std::vector<CellKey> keys) {
    // Sorting goes by key, not by text, and the text drops the sheet, so readers on different
    // sheets can look alike.
    std::sort(keys.begin(), keys.end());
    std::vector<std::string> out;
    for (const CellKey& k : keys) out.push_back(k.cell.a1());
    return out;
}

std::vector<std::string> dependents(const Graph& g, const char* a1) {
    std::vector<CellKey> out;
    const CellKey k = cell(a1);
    g.dependents(k.sheet, k.cell.row, k.cell.col, out);
    return texts(out);
}

std::vector<std::string> dependents_of_range(const Graph& g, const char* a1) {
    std::vector<CellKey> out;
    g.dependents_of_range(0, *RangeRef::parse(a1), out);
    return texts(out);
}

// Columns count from 0 on sheet 0. The lookup is not checked, so the column must already have an
// index.
const orlith_calc::recalc::Intervals<CellKey>& column_index(const Graph& g, std::uint32_t col) {
    return *g.column_ranges().find(ColumnKey{0, col});
}

}  // namespace

TEST(Graph, ColumnKeysHashSheetThenColumn) {
    EXPECT_EQ(fx_hash(ColumnKey{7, 5}), 0xb7c270dd91bf770au);
}

TEST(Graph, ClassifiesAreasByWidth) {
    struct Case {
        std::vector<const char*> ranges;
        std::size_t cells, columns, wide;
    };
    // In the last case B2 is filed once as a cell; A1:B3 gives columns A and B, B1:C3 gives B and
    // C, and the two equal B segments merge, leaving 3.
    const std::vector<Case> cases = {
        {{"A1"}, 1, 0, 0},
        {{"A1:A1"}, 1, 0, 0},
        {{"A1:BL1"}, 0, 64, 0},  // 64 columns
        {{"A1:BM1"}, 0, 0, 1},   // 65 columns
        {{"A:A"}, 0, 1, 0},
        {{"1:1"}, 0, 0, 1},
        {{"B2", "B2", "A1:B3", "B1:C3"}, 1, 3, 0},  // repeats index once
    };
    for (const Case& c : cases) {
        std::vector<PrecedentArea> areas;
        for (const char* r : c.ranges) areas.push_back(area(r));
        const auto got = Graph::entries(areas);
        EXPECT_EQ(got.cells.size(), c.cells) << c.ranges.front();
        EXPECT_EQ(got.columns.size(), c.columns) << c.ranges.front();
        EXPECT_EQ(got.wide.size(), c.wide) << c.ranges.front();
    }
}

TEST(Graph, FindsDependentsThroughEachKindOfIndex) {
    Graph g;
    g.insert(cell("C1"), reading({"A1:A1"}));
    EXPECT_EQ(g.cell_dependents().size(), 1u);
    EXPECT_TRUE(g.column_ranges().empty());

    // D1 reads A1 through a cell entry and again through column A of A1:B2, so a query on A1 lists
    // it twice.
    g.insert(cell("D1"), reading({"A1", "A1:B2"}));
    g.insert(cell("E1"), reading({"A1:BM3"}));
    g.insert(cell("F1"), reading({"B:B"}));
    EXPECT_EQ(dependents(g, "A1"), (std::vector<std::string>{"C1", "D1", "D1", "E1"}));
    // A1:B2 and A1:BM3 both end above row 5, which leaves only the whole column B.
    EXPECT_EQ(dependents(g, "B5"), (std::vector<std::string>{"F1"}));
    EXPECT_EQ(dependents(g, "BN1"), std::vector<std::string>{});
    g.settle();
    EXPECT_EQ(dependents(g, "A1"), (std::vector<std::string>{"C1", "D1", "D1", "E1"}));
    // E1 comes once although the overlap covers 64 columns, because a wide area is a single entry.
    // D1's area ends at row 2, above the query.
    EXPECT_EQ(dependents_of_range(g, "B3:BM9"), (std::vector<std::string>{"E1", "F1"}));
    EXPECT_EQ(dependents_of_range(g, "A1:A2"), (std::vector<std::string>{"C1", "D1", "D1", "E1"}));
}

TEST(Graph, VolatileCellsFollowTheNode) {
    Graph g;
    g.insert(cell("A1"), reading({}, true));
    EXPECT_TRUE(g.volatile_cells().contains(cell("A1")));
    // Replacing the node with one that is not volatile must also take the cell out of the volatile
    // set.
    g.insert(cell("A1"), reading({"B1"}));
    EXPECT_TRUE(g.volatile_cells().empty());
}

TEST(Graph, ReinsertBeforeSettleRevivesTombstones) {
    Graph g;
    for (int r = 1; r <= 40; ++r) g.insert(cell(("C" + std::to_string(r)).c_str()), reading({"A1:A5"}));
    g.settle();
    ASSERT_EQ(column_index(g, 0).items().size(), 40u);
    g.remove(cell("C7"));
    EXPECT_EQ(column_index(g, 0).dead_count(), 1u);
    // The same cell and area match the dead item, which is revived in place instead of being
    // queued as a second copy.
    g.insert(cell("C7"), reading({"A1:A5"}));
    EXPECT_EQ(column_index(g, 0).dead_count(), 0u);
    EXPECT_TRUE(column_index(g, 0).pending().empty());
    EXPECT_EQ(dependents(g, "A3").size(), 40u);
}

TEST(Graph, RemovingPendingEntriesSetsNoTombstone) {
    Graph g;
    g.insert(cell("C1"), reading({"A1:A5"}));
    g.insert(cell("C2"), reading({"A1:A5"}));
    g.remove(cell("C1"));
    EXPECT_EQ(column_index(g, 0).dead_count(), 0u);
    ASSERT_EQ(column_index(g, 0).pending().size(), 1u);
    EXPECT_EQ(column_index(g, 0).pending()[0].value, cell("C2"));
    g.insert(cell("C2"), reading({"A1:A5"}));  // out and back in before the list is read
    g.insert(cell("C1"), reading({"A1:A5"}));
    // Two and not three: putting C2 in again must not queue it twice.
    EXPECT_EQ(column_index(g, 0).pending().size(), 2u);
    EXPECT_EQ(dependents(g, "A5"), (std::vector<std::string>{"C1", "C2"}));
}

TEST(Graph, ReenteredFormulaKeepsItsEntriesOnlyWhileItReadsTheSame) {
    Graph g;
    g.insert(cell("C1"), reading({"A1:A5", "B2"}));
    g.insert(cell("C1"), reading({"A1:A5", "B2"}));
    EXPECT_EQ(column_index(g, 0).pending().size(), 1u);
    EXPECT_EQ(dependents(g, "B2"), std::vector<std::string>{"C1"});
    // A different area has to displace the old entry, so the pending count stays at 1 and B2 loses
    // its reader.
    g.insert(cell("C1"), reading({"A1:A6"}));
    EXPECT_EQ(column_index(g, 0).pending().size(), 1u);
    EXPECT_EQ(dependents(g, "A6"), std::vector<std::string>{"C1"});
    EXPECT_EQ(dependents(g, "B2"), std::vector<std::string>{});
    // The areas are unchanged here, but the volatile flag must still be taken over.
    g.insert(cell("C1"), reading({"A1:A6"}, true));
    EXPECT_TRUE(g.volatile_cells().contains(cell("C1")));
    EXPECT_EQ(dependents(g, "A6"), std::vector<std::string>{"C1"});
}

TEST(Graph, SettleRebuildsPastThirtyTwoPending) {
    Graph g;
    // Exactly 32 entries stay pending through settle; the 33rd tips it into a rebuild.
    for (int r = 1; r <= 32; ++r) g.insert(cell(("C" + std::to_string(r)).c_str()), reading({"A1:A2"}));
    g.settle();
    EXPECT_TRUE(column_index(g, 0).items().empty());
    EXPECT_EQ(column_index(g, 0).pending().size(), 32u);
    g.insert(cell("C33"), reading({"A1:A2"}));
    g.settle();
    EXPECT_EQ(column_index(g, 0).items().size(), 33u);
    EXPECT_TRUE(column_index(g, 0).pending().empty());
    EXPECT_EQ(dependents(g, "A2").size(), 33u);
}

TEST(Graph, SettleDropsIndexesNoFormulaUses) {
    Graph g;
    // A1:BZ1 is 78 columns wide and goes to the sheet index, so both kinds of index pass the limit
    // and hold built items.
    for (int r = 1; r <= 40; ++r) g.insert(cell(("C" + std::to_string(r)).c_str()), reading({"A1:A5", "A1:BZ1"}));
    g.insert(cell("D1"), reading({"B1:B2"}));
    g.settle();
    for (int r = 1; r <= 40; ++r) g.remove(cell(("C" + std::to_string(r)).c_str()));
    g.remove(cell("D1"));  // still pending
    // Column A and the sheet index now hold only tombstones and column B nothing, so settle must
    // drop all three along with their dirty marks.
    g.settle();
    EXPECT_TRUE(g.column_ranges().empty());
    EXPECT_TRUE(g.sheet_ranges().empty());
    EXPECT_TRUE(g.dirty_columns().empty());
    EXPECT_TRUE(g.dirty_sheets().empty());
    EXPECT_TRUE(g.nodes().empty());
}

TEST(Graph, PrecedentsOfGivesTheNodesListOrEmpty) {
    Graph g;
    g.insert(cell("C1"), reading({"B2", "A1:A2", "B2"}));
    EXPECT_EQ(g.precedents_of(cell("C1")), (std::vector<PrecedentArea>{area("B2"), area("A1:A2"), area("B2")}));
    EXPECT_TRUE(g.precedents_of(cell("C2")).empty());

    // Areas are stored packed where sheet and first column are small, whole otherwise.
    const std::vector<PrecedentArea> every_form = {
        area("B2"),
        area("B2:A1"),  // as written, not normalised
        area("A1:A1048576"),
        {16'383, RangeRef{{4, 65'535}, {4, 65'535}}},
        {16'384, RangeRef{{4, 2}, {4, 2}}},
        {1ull << 40, RangeRef{{7, 3}, {9, 70'000}}},
        {3, RangeRef{{UINT32_MAX, 65'536}, {UINT32_MAX, 65'536}}},
    };
    // The list steps across sheet 16,383 to 16,384 and column 65,535 to 65,536, and each area must
    // read back exactly, the reversed B2:A1 included.
    g.insert(cell("C1"), every_form, true);
    EXPECT_EQ(g.precedents_of(cell("C1")), every_form);
    std::vector<CellKey> readers;
    // Both queries append to one vector: the first hits the single cell on sheet 16,384, the
    // second the wide area, so C1 appears twice.
    g.dependents(16'384, 4, 2, readers);
    g.dependents(1ull << 40, 8, 69'999, readers);
    EXPECT_EQ(readers, (std::vector<CellKey>{cell("C1"), cell("C1")}));
}

// Formula cells are kept packed when sheet and column are small, apart otherwise.
TEST(Graph, FormulaCellsAnywhereReadSingleCells) {
    // The second reader sits at sheet 32,767 and column 65,535; the next two each go one past one
    // of those values.
    const std::vector<CellKey> readers = {
        cell("C1"),
        {(1u << 15) - 1, {UINT32_MAX, 65'535}},
        {1u << 15, {2, 2}},
        {0, {2, 65'536}},
        {1ull << 40, {5, 5}},
    };
    Graph g;
    for (const CellKey& r : readers) g.insert(r, reading({"A1", "B7"}));
    const auto sorted = [](std::vector<CellKey> keys) {
        std::sort(keys.begin(), keys.end());
        return keys;
    };
    // The first pass looks up the single cell A1; the second must find the B7 entries from a
    // whole-column range.
    for (const bool whole_column : {false, true}) {
        std::vector<CellKey> got;
        if (whole_column) {
            g.dependents_of_range(0, *RangeRef::parse("B:B"), got);
        } else {
            g.dependents(0, 0, 0, got);
        }
        EXPECT_EQ(sorted(got), sorted(readers)) << whole_column;
    }
    for (const CellKey& r : readers) g.remove(r);
    std::vector<CellKey> got;
    g.dependents(0, 0, 0, got);
    EXPECT_TRUE(got.empty());
}

TEST(Graph, DependentsOfAWholeColumn) {
    Graph g;
    // The last row of the sheet, which a whole-column query must still include.
    g.insert(cell("C1"), reading({"A1048576"}));
    g.insert(cell("C2"), reading({"B1"}));
    g.insert(cell("C3"), reading({"A5:B6"}));
    Node other_sheet;
    other_sheet.precedents.push_back(area("A1", 1));
    g.insert(cell("C4"), std::move(other_sheet));
    g.settle();
    EXPECT_EQ(dependents_of_range(g, "A:A"), (std::vector<std::string>{"C1", "C3"}));
}

// Replacing formulas over and over leaves runs of unused precedents behind, which are
// dropped from time to time; the live nodes keep theirs.
TEST(Graph, ReplacedNodesKeepTheirPrecedents) {
    Graph g;
    const std::vector<const char*> ranges = {"A1", "B2:C3", "D4:D9", "A1:BZ2"};
    for (int round = 0; round < 5000; ++round) {
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            // The first area changes every round, so each insert really replaces the node; when
            // round is a multiple of 4 both areas are the same.
            Node node = reading({ranges[(i + round) % ranges.size()], ranges[i]});
            g.insert(CellKey{0, {static_cast<std::uint32_t>(i), 20}}, std::move(node));
        }
        // The last removal is in round 4998, so round 4999 puts U1 back and all four nodes are
        // live at the end.
        if (round % 7 == 0) g.remove(CellKey{0, {0, 20}});
    }
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        EXPECT_EQ(g.precedents_of(CellKey{0, {static_cast<std::uint32_t>(i), 20}}),
                  (std::vector<PrecedentArea>{area(ranges[(i + 4999) % ranges.size()]), area(ranges[i])}));
    }
    // 4999 % 4 is 3, so U1 ends with A1:BZ2 and A1 and counts twice, U2 reads A1, and U4 reads
    // A1:BZ2.
    EXPECT_EQ(dependents(g, "A1"), (std::vector<std::string>{"U1", "U1", "U2", "U4"}));
}
