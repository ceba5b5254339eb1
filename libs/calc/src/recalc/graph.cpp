/*
 * Answers which formulas read a changed cell or range. A formula's areas are sorted by shape into
 * single cells, narrow ranges split by column, and wide ranges, and each shape has an index of its
 * own. The areas are also kept packed in one shared list, from which unindex rebuilds the same
 * entries when a formula changes or goes. Edits mark the range indexes they touch as dirty, and
 * the queries do not settle them, so settle belongs between a batch of edits and the next query.
 */
#include "orlith_calc/recalc/graph.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace orlith_calc::recalc {

namespace {

using eval::PrecedentArea;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;

// Past this many cells, a range's single-cell dependents are found by one scan of the map.
constexpr std::uint64_t PROBE_CELLS = 4096;

// Removed precedents are left in the shared list until there are this many and they are most of it.
constexpr std::uint64_t COMPACT_AFTER = 4096;

// Areas may arrive with their corners in either order; the indexes need first before last.
RangeRef normalised(const RangeRef& r) {
    return {{std::min(r.start.row, r.end.row), std::min(r.start.col, r.end.col)},
            {std::max(r.start.row, r.end.row), std::max(r.start.col, r.end.col)}};
}

bool contains(const RangeRef& r, const CellRef& c) {
    return r.start.row <= c.row && c.row <= r.end.row && r.start.col <= c.col && c.col <= r.end.col;
}

// Precedent areas as the graph keeps them, in 32-bit words: an area on one of the
// first PACKED_SHEETS sheets starting left of column PACKED_COLS takes one word for
// its shape, sheet and first column, then its first row, and for a range its last row
// and column (8 bytes for a cell, 16 for a range, rather than 24); any other area is
// written out whole after an escape word.
constexpr std::uint32_t ESCAPE = 1u << 31;
// A packed head holds the escape flag in bit 31, this flag in bit 30, the sheet in bits 16 to 29
// and the first column in bits 0 to 15.
constexpr std::uint32_t SINGLE = 1u << 30;
constexpr std::uint64_t PACKED_SHEETS = 1u << 14;
constexpr std::uint32_t PACKED_COLS = 1u << 16;

// Corners are written as given, not normalised, so the words give back the caller's own areas.
// Cell row 5, column 3 on sheet 2 becomes 0x40020003, then 5.
void pack(std::span<const PrecedentArea> areas, std::vector<std::uint32_t>& out) {
    out.clear();
    for (const PrecedentArea& a : areas) {
        const CellRef& s = a.range.start;
        const CellRef& e = a.range.end;
        const std::uint32_t single = s == e ? SINGLE : 0;
        if (a.sheet < PACKED_SHEETS && s.col < PACKED_COLS) {
            out.push_back(single | static_cast<std::uint32_t>(a.sheet) << 16 | s.col);
            out.push_back(s.row);
        } else {
            // An escaped area takes five words for a cell and seven for a range, with the low half
            // of the sheet first. Unpack must read them in this same order.
            out.insert(out.end(), {ESCAPE | single, static_cast<std::uint32_t>(a.sheet),
                                   static_cast<std::uint32_t>(a.sheet >> 32), s.row, s.col});
        }
        if (!single) out.insert(out.end(), {e.row, e.col});
    }
}

// Reads exactly what pack wrote: the flags in each head say how many words follow, so the span
// must begin at a head and end with a whole area.
void unpack(std::span<const std::uint32_t> words, std::vector<PrecedentArea>& out) {
    out.clear();
    for (std::size_t i = 0; i < words.size();) {
        const std::uint32_t head = words[i++];
        PrecedentArea a;
        if (head & ESCAPE) {
            a.sheet = std::uint64_t{words[i]} | std::uint64_t{words[i + 1]} << 32;
            a.range.start = {words[i + 2], words[i + 3]};
            i += 4;
        } else {
            a.sheet = (head >> 16) & (PACKED_SHEETS - 1);
            a.range.start = {words[i++], head & (PACKED_COLS - 1)};
        }
        if (head & SINGLE) {
            a.range.end = a.range.start;
        } else {
            a.range.end = {words[i], words[i + 1]};
            i += 2;
        }
        out.push_back(a);
    }
}

// A formula cell reading a single cell, as the graph keeps it: sheet, column and row
// in 15, 16 and 32 bits, where they fit.
constexpr std::uint64_t PACKED_KEY_SHEETS = 1u << 15;

// Row 3, column 2 on sheet 1 packs to 0x0001000200000003. A key that does not fit gives nothing,
// and its formula is then kept in the far table under its full key.
std::optional<std::uint64_t> pack_key(const CellKey& key) {
    if (key.sheet >= PACKED_KEY_SHEETS || key.cell.col >= PACKED_COLS) return std::nullopt;
    return key.sheet << 48 | std::uint64_t{key.cell.col} << 32 | key.cell.row;
}

// Shifting by 32 leaves the sheet bits above the column, hence the mask.
CellKey unpack_key(std::uint64_t packed) {
    return {packed >> 48, {static_cast<std::uint32_t>(packed), static_cast<std::uint32_t>(packed >> 32) & 0xFFFF}};
}

// A set that becomes empty is taken out of the table with its cell, so the table does not fill up
// with cells nobody reads.
template <typename K>
void erase_dependent(CellTable<FxSmallSet<K>>& table, const CellKey& cell, const K& dependent) {
    if (FxSmallSet<K>* set = table.find(cell)) {
        set->erase(dependent);
        if (set->empty()) table.erase(cell);
    }
}

// Most formulas read one area, whose column spans come out in order.
template <typename V>
void sort_unique(std::vector<V>& v) {
    // Equal entries are merged, so a formula naming the same cell twice is indexed once and one
    // removal undoes it.
    if (v.size() < 2) return;
    if (!std::is_sorted(v.begin(), v.end())) std::sort(v.begin(), v.end());
    v.erase(std::unique(v.begin(), v.end()), v.end());
}

}  // namespace

// Index and unindex both rely on this giving the same entries for the same areas; a rule that
// changed between the two calls would leave stale dependents behind. The output is cleared first,
// so its buffers can be reused.
void Graph::classify(std::span<const PrecedentArea> areas, Entries& out) {
    out.cells.clear();
    out.columns.clear();
    out.wide.clear();
    for (const PrecedentArea& area : areas) {
        const RangeRef r = normalised(area.range);
        if (r.start == r.end) {
            out.cells.push_back({area.sheet, r.start});
        } else if (r.end.col - r.start.col >= NARROW_COLUMNS) {
            out.wide.push_back({area.sheet, r});
        } else {
            // The counter is wider than a column number, so the loop still ends when the last
            // column is the largest 32-bit value.
            for (std::uint64_t c = r.start.col; c <= r.end.col; ++c) {
                out.columns.push_back({area.sheet, static_cast<std::uint32_t>(c), r.start.row, r.end.row});
            }
        }
    }
    sort_unique(out.cells);
    sort_unique(out.columns);
    sort_unique(out.wide);
}

Entries Graph::entries(std::span<const PrecedentArea> areas) {
    Entries out;
    classify(areas, out);
    return out;
}

// The span points into the shared list and is good only until that list grows or is compacted.
std::span<const std::uint32_t> Graph::precedent_words(const StoredNode& node) const {
    return std::span(all_precedents_).subspan(node.first, node.words);
}

// The node must already be in the table. The new areas are packed first, for the comparison, and
// those words outlive the unindex call because it works in the other scratch buffers.
void Graph::insert(std::uint32_t node, const CellKey& key, std::span<const PrecedentArea> areas, bool volatile_) {
    StoredNode& stored = nodes_.at(node);
    pack(areas, scratch_words_);
    // A formula entered again unchanged keeps its edges; rebuilding them costs a hash
    // update per reference.
    if (stored.volatile_ == volatile_ && std::ranges::equal(precedent_words(stored), scratch_words_)) return;
    // A node with no words that is not volatile has no edges, as when it is newly added, so there
    // is nothing to take out.
    if (stored.words != 0 || stored.volatile_) {
        unindex(key, stored);
        unused_precedents_ += stored.words;
    }
    index(key, areas, volatile_);
    // The start is the list's size before the append, so these two statements must stay in this
    // order.
    stored = {all_precedents_.size(), static_cast<std::uint32_t>(scratch_words_.size()), volatile_};
    all_precedents_.insert(all_precedents_.end(), scratch_words_.begin(), scratch_words_.end());
    compact_precedents();
}

// The stored words are needed to find the edges, so the node is erased only after unindexing and
// after its words are counted as unused.
void Graph::remove(const CellKey& key) {
    const StoredNode* stored = nodes_.find(key);
    if (!stored) return;
    unindex(key, *stored);
    unused_precedents_ += stored->words;
    nodes_.erase(key);
    compact_precedents();
}

void Graph::index(const CellKey& key, std::span<const PrecedentArea> areas, bool volatile_) {
    classify(areas, scratch_);
    // The choice of table depends on the reading formula's position, not on the cell read. Unindex
    // makes the same choice from the same key.
    if (const std::optional<std::uint64_t> packed = pack_key(key)) {
        for (const CellKey& p : scratch_.cells) cell_dependents_[p].insert(*packed);
    } else {
        for (const CellKey& p : scratch_.cells) far_cell_dependents_[p].insert(key);
    }
    for (const ColumnSpan& s : scratch_.columns) {
        const ColumnKey column{s.sheet, s.col};
        column_ranges_[column].add({s.first_row, s.last_row, key});
        dirty_columns_.insert(column);
    }
    for (const PrecedentArea& w : scratch_.wide) {
        const RangeRef& r = w.range;
        // Wide ranges are indexed by rows alone, once per sheet; their columns travel in the value
        // and are checked at query time.
        sheet_ranges_[w.sheet].add({r.start.row, r.end.row, {r.start.col, r.end.col, key}});
        dirty_sheets_.insert(w.sheet);
    }
    if (volatile_) volatile_cells_.insert(key);
}

// Needs the node's words still in place, since the old areas are read back from them.
void Graph::unindex(const CellKey& key, const StoredNode& node) {
    unpack(precedent_words(node), scratch_areas_);
    classify(scratch_areas_, scratch_);
    if (const std::optional<std::uint64_t> packed = pack_key(key)) {
        for (const CellKey& p : scratch_.cells) erase_dependent(cell_dependents_, p, *packed);
    } else {
        for (const CellKey& p : scratch_.cells) erase_dependent(far_cell_dependents_, p, key);
    }
    for (const ColumnSpan& s : scratch_.columns) {
        const ColumnKey column{s.sheet, s.col};
        // An index left empty here stays until settle, which drops it.
        if (Intervals<CellKey>* index = column_ranges_.find(column)) {
            index->remove({s.first_row, s.last_row, key});
            dirty_columns_.insert(column);
        }
    }
    for (const PrecedentArea& w : scratch_.wide) {
        const RangeRef& r = w.range;
        if (Intervals<WideValue>* index = sheet_ranges_.find(w.sheet)) {
            index->remove({r.start.row, r.end.row, {r.start.col, r.end.col, key}});
            dirty_sheets_.insert(w.sheet);
        }
    }
    volatile_cells_.erase(key);
}

// Both limits must be passed. With 5000 unused words out of 9000 the list is rebuilt; with 5000
// out of 12000 it waits, which keeps the copying small beside the words dropped.
void Graph::compact_precedents() {
    if (unused_precedents_ <= COMPACT_AFTER || unused_precedents_ * 2 <= all_precedents_.size()) return;
    std::vector<std::uint32_t> kept;
    kept.reserve(all_precedents_.size() - unused_precedents_);
    nodes_.for_each([&](const CellKey&, StoredNode& node) {
        // The old run is taken before the node's start is overwritten, and it still points into
        // the old list, which is replaced only after the last node is copied.
        const auto run = precedent_words(node);
        node.first = kept.size();
        kept.insert(kept.end(), run.begin(), run.end());
    });
    all_precedents_ = std::move(kept);
    unused_precedents_ = 0;
}

// Emptiness is tested after settling, once the pending additions and removals have been applied. A
// marked key may have no index any more, hence the lookups.
void Graph::settle() {
    for (const ColumnKey& column : dirty_columns_) {
        if (Intervals<CellKey>* index = column_ranges_.find(column)) {
            index->settle();
            if (index->empty()) column_ranges_.erase(column);
        }
    }
    dirty_columns_.clear();
    for (const SheetKey sheet : dirty_sheets_) {
        if (Intervals<WideValue>* index = sheet_ranges_.find(sheet)) {
            index->settle();
            if (index->empty()) sheet_ranges_.erase(sheet);
        }
    }
    dirty_sheets_.clear();
}

// The hint serves the packed table only. The far table is usually not worth a hash, so it is
// probed only when it holds something.
template <typename F>
void Graph::each_cell_dependent(const CellKey& cell, F&& f, CellNumbers::Hint& hint) const {
    if (const FxSmallSet<std::uint64_t>* set = cell_dependents_.find(cell, hint))
        set->for_each([&](std::uint64_t packed) { f(unpack_key(packed)); });
    if (far_cell_dependents_.empty()) return;
    if (const FxSmallSet<CellKey>* set = far_cell_dependents_.find(cell)) set->for_each(f);
}

// Appends to the output without clearing it or removing duplicates: a formula that reads both a
// cell and a range around it is listed twice. The walk carries the lookup hint from one call to
// the next.
void Graph::dependents(std::uint64_t sheet, std::uint32_t row, std::uint32_t col, std::vector<CellKey>& out,
                       Walk& walk) const {
    const auto push = [&](const CellKey& key) { out.push_back(key); };
    each_cell_dependent({sheet, {row, col}}, push, walk.readers);
    if (const Intervals<CellKey>* index = column_ranges_.find({sheet, col})) index->query(row, row, push);
    if (const Intervals<WideValue>* index = sheet_ranges_.find(sheet)) {
        index->query(row, row, [&](const WideValue& w) {
            // The index matched the row only, so the column is tested here.
            if (w.first_col <= col && col <= w.last_col) out.push_back(w.key);
        });
    }
}

// Appends like dependents, with duplicates possible, for instance when a formula reads several
// columns of the range.
void Graph::dependents_of_range(std::uint64_t sheet, const RangeRef& range, std::vector<CellKey>& out) const {
    const auto push = [&](const CellKey& key) { out.push_back(key); };
    const RangeRef r = normalised(range);
    const std::uint64_t rows = std::uint64_t{r.end.row} - r.start.row + 1;
    const std::uint64_t cols = std::uint64_t{r.end.col} - r.start.col + 1;

    // Probing costs one lookup per cell of the range, while a scan costs one step per cell that
    // has readers, whatever the range's size.
    if (rows * cols > PROBE_CELLS) {
        cell_dependents_.for_each([&](const CellKey& cell, const FxSmallSet<std::uint64_t>& set) {
            if (cell.sheet == sheet && contains(r, cell.cell))
                set.for_each([&](std::uint64_t packed) { out.push_back(unpack_key(packed)); });
        });
        far_cell_dependents_.for_each([&](const CellKey& cell, const FxSmallSet<CellKey>& set) {
            if (cell.sheet == sheet && contains(r, cell.cell)) set.for_each(push);
        });
    } else {
        CellNumbers::Hint hint;
        for (const CellRef cell : r.iter()) each_cell_dependent({sheet, cell}, push, hint);
    }

    // Takes the shorter walk: with 3 indexed columns and a range 16 columns wide, the 3 are
    // filtered rather than 16 looked up.
    if (column_ranges_.size() < cols) {
        for (const auto& [column, index] : column_ranges_) {
            if (column.sheet == sheet && r.start.col <= column.col && column.col <= r.end.col) {
                index.query(r.start.row, r.end.row, push);
            }
        }
    } else {
        for (std::uint64_t c = r.start.col; c <= r.end.col; ++c) {
            if (const Intervals<CellKey>* index = column_ranges_.find({sheet, static_cast<std::uint32_t>(c)})) {
                index->query(r.start.row, r.end.row, push);
            }
        }
    }

    if (const Intervals<WideValue>* index = sheet_ranges_.find(sheet)) {
        index->query(r.start.row, r.end.row, [&](const WideValue& w) {
            // Two column spans meet when each starts no later than the other ends.
            if (w.first_col <= r.end.col && r.start.col <= w.last_col) out.push_back(w.key);
        });
    }
}

// Gives the areas as they were passed to insert, in the same order. The result is empty both for
// an unknown key and for a formula that reads nothing.
std::vector<PrecedentArea> Graph::precedents_of(const CellKey& key) const {
    const StoredNode* node = nodes_.find(key);
    if (!node) return {};
    std::vector<PrecedentArea> areas;
    unpack(precedent_words(*node), areas);
    return areas;
}

}  // namespace orlith_calc::recalc
