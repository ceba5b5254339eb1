#pragma once

#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/cell_table.h"
#include "orlith_calc/eval/precedents.h"
#include "orlith_calc/fx_hash.h"
#include "orlith_calc/recalc/intervals.h"
#include "orlith_core/addr.h"

namespace orlith_calc::recalc {

using orlith_calc::FxHasher;

// A column of one sheet: the index of ranges at most 64 columns wide.
struct ColumnKey {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;

    friend constexpr auto operator<=>(const ColumnKey&, const ColumnKey&) = default;
};

constexpr std::uint64_t fx_hash(const ColumnKey& key) noexcept {
    FxHasher h;
    h.write(key.sheet);
    h.write(key.col);
    return h.finish();
}

// A sheet key is the sheet index alone.
using SheetKey = std::uint64_t;

// The value of a wide range's entry: its columns and the formula cell reading it.
struct WideValue {
    std::uint32_t first_col = 0;
    std::uint32_t last_col = 0;
    CellKey key;

    friend constexpr auto operator<=>(const WideValue&, const WideValue&) = default;
};

// One formula cell's part of the graph.
struct Node {
    std::vector<eval::PrecedentArea> precedents;  // as the precedent walk produced them
    bool volatile_ = false;
};

// A node as the graph keeps it: its precedents are a run of words of the graph's shared
// list, so the node map holds no per-node allocation and copies as one block.
struct StoredNode {
    std::uint64_t first = 0;
    std::uint32_t words = 0;
    bool volatile_ = false;
};

// One column of a range at most 64 columns wide, rows first to last.
struct ColumnSpan {
    std::uint64_t sheet = 0;
    std::uint32_t col = 0;
    std::uint32_t first_row = 0;
    std::uint32_t last_row = 0;

    friend constexpr auto operator<=>(const ColumnSpan&, const ColumnSpan&) = default;
};

// How precedent areas are indexed; each list sorted, without duplicates.
struct Entries {
    std::vector<CellKey> cells;
    std::vector<ColumnSpan> columns;
    std::vector<eval::PrecedentArea> wide;  // 65 columns or more
};

// A workbook's dependency graph: which formula cells read which cells.
//
// Single cells, narrow ranges (per column) and wide ranges (per sheet) are indexed
// apart, so a one-cell query searches only what can cover its column. The owner
// inserts and removes a batch of formulas and then calls settle once; queries are
// exact at any time. The graph is a value: every container is flat, so a copy for a
// what-if trial is a handful of vector copies.
class Graph {
public:
    // Ranges with more columns than this are indexed once per sheet.
    static constexpr std::uint32_t NARROW_COLUMNS = 64;

    // Replaces the cell's node and indexes its precedents.
    void insert(const CellKey& key, const Node& node) { insert(key, node.precedents, node.volatile_); }
    void insert(const CellKey& key, std::span<const eval::PrecedentArea> precedents, bool volatile_) {
        insert(node(key), key, precedents, volatile_);
    }
    // The same for the node node(key) gave, without looking the cell up again.
    void insert(std::uint32_t node, const CellKey& key, std::span<const eval::PrecedentArea> precedents,
                bool volatile_);
    // The cell's node number, adding a node without precedents when it has none.
    // A node keeps its number until removed; owners keep state in vectors by it.
    std::uint32_t node(const CellKey& key) { return nodes_.try_emplace(key).number; }
    // The cell's node number, or CellNumbers::NONE.
    std::uint32_t node_number(const CellKey& key) const noexcept { return nodes_.number(key); }
    // Lookups for a walk over the graph while it is unchanged: the pages last found,
    // so cells down a column are found without hashing.
    struct Walk {
        CellNumbers::Hint nodes;
        CellNumbers::Hint readers;
    };
    std::uint32_t node_number(const CellKey& key, Walk& walk) const noexcept {
        return nodes_.numbers().find(key, walk.nodes);
    }
    const CellNumbers& node_numbers() const noexcept { return nodes_.numbers(); }
    // Removes the cell's node and unindexes its precedents; nothing when there is none.
    void remove(const CellKey& key);
    // Compacts the interval indexes touched since the last settle and drops empty ones.
    void settle();
    // Room for this many nodes, so inserting them grows nothing, and for about as
    // many read cells and precedents: most formulas read a cell or two. Room not
    // filled is never touched, so it costs no memory.
    void reserve(std::size_t nodes) {
        nodes_.reserve(nodes);
        cell_dependents_.reserve(nodes);
        all_precedents_.reserve(4 * nodes);
    }
    // Gives back what reserve set aside beyond what the nodes took, once they are in.
    void shrink_to_fit() {
        nodes_.shrink_to_fit();
        cell_dependents_.shrink_to_fit();
        all_precedents_.shrink_to_fit();
    }

    // Appends the formula cells reading that cell. A cell may appear more than once
    // (read directly and through a range); the order means nothing.
    void dependents(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, std::vector<CellKey>& out) const {
        Walk walk;
        dependents(sheet, row, col, out, walk);
    }
    void dependents(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, std::vector<CellKey>& out,
                    Walk& walk) const;
    // Appends the formula cells reading any cell of the range; a multiset, like dependents.
    void dependents_of_range(std::uint64_t sheet, const orlith_core::addr::RangeRef& range,
                             std::vector<CellKey>& out) const;
    // The node's precedents, or none when the cell has no node.
    std::vector<eval::PrecedentArea> precedents_of(const CellKey& key) const;

    // Single cells, column spans of ranges up to 64 columns wide, and wider ranges.
    static Entries entries(std::span<const eval::PrecedentArea> areas);

    const CellTable<StoredNode>& nodes() const noexcept { return nodes_; }
    // The formula cells reading each single cell, packed (see pack_key in graph.cpp).
    const CellTable<FxSmallSet<std::uint64_t>>& cell_dependents() const noexcept { return cell_dependents_; }
    const FxMap<ColumnKey, Intervals<CellKey>>& column_ranges() const noexcept { return column_ranges_; }
    const FxMap<SheetKey, Intervals<WideValue>>& sheet_ranges() const noexcept { return sheet_ranges_; }
    const FxSet<CellKey>& volatile_cells() const noexcept { return volatile_cells_; }
    const FxSet<ColumnKey>& dirty_columns() const noexcept { return dirty_columns_; }
    const FxSet<SheetKey>& dirty_sheets() const noexcept { return dirty_sheets_; }

private:
    static void classify(std::span<const eval::PrecedentArea> areas, Entries& out);
    std::span<const std::uint32_t> precedent_words(const StoredNode& node) const;
    void index(const CellKey& key, std::span<const eval::PrecedentArea> areas, bool volatile_);
    void unindex(const CellKey& key, const StoredNode& node);
    template <typename F>
    void each_cell_dependent(const CellKey& cell, F&& f, CellNumbers::Hint& hint) const;
    // Rewrites the shared precedent list without removed nodes' runs once they are most of it.
    void compact_precedents();

    CellTable<StoredNode> nodes_;
    std::vector<std::uint32_t> all_precedents_;  // every node's run of packed areas, back to back
    std::uint64_t unused_precedents_ = 0;       // words of removed or replaced runs
    CellTable<FxSmallSet<std::uint64_t>> cell_dependents_;
    CellTable<FxSmallSet<CellKey>> far_cell_dependents_;  // the formula cells too far out to pack
    FxMap<ColumnKey, Intervals<CellKey>> column_ranges_;
    FxMap<SheetKey, Intervals<WideValue>> sheet_ranges_;
    FxSet<CellKey> volatile_cells_;
    FxSet<ColumnKey> dirty_columns_;
    FxSet<SheetKey> dirty_sheets_;
    Entries scratch_;                                // reused by insert and remove
    std::vector<std::uint32_t> scratch_words_;       // reused by insert
    std::vector<eval::PrecedentArea> scratch_areas_;  // reused by remove
};

}  // namespace orlith_calc::recalc
