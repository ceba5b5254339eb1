/*
 * Keeps the dependency graph of a workbook's formulas in step with its cells and decides which
 * formulas to run after a change. A changed cell goes through update_node, which obtains its tree,
 * reads the precedents from it and stores them in the graph; dirty_closure then gathers the cells
 * that depend on the change, and run receives them. Cached trees are indexed by the graph's node
 * numbers, so the two are rebuilt together. The graph is settled after a batch of updates, before
 * its dependents are asked for.
 */
#include "orlith_calc/recalc/calc.h"

#include <algorithm>
#include <chrono>
#include <deque>

#include "orlith_calc/eval/precedents.h"
#include "orlith_formula/adjust.h"
#include "orlith_formula/scratch_tree.h"
#include "profile.h"

namespace orlith_calc::recalc {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_formula::ast::RefShift;
using orlith_core::value::CellError;
using orlith_core::value::Value;
using orlith_model::workbook::CalcMode;
using orlith_model::workbook::Workbook;

namespace {

// How far up and left of an edited cell a formula showing #SPILL! is retried.
constexpr std::uint32_t SPILL_WINDOW = 64;

bool shows_spill(const Value& v) noexcept { return v.is_error() && v.as_error() == CellError::Spill; }

void append_cells(std::uint64_t sheet, const RangeRef& range, std::vector<CellKey>& out) {
    for (std::uint32_t r = range.start.row; r <= range.end.row; ++r)
        for (std::uint32_t c = range.start.col; c <= range.end.col; ++c) out.push_back(CellKey{sheet, {r, c}});
}

// An edit that wrote nothing (Calculate Now) leaves every sheet shared with the
// workbook before it, whose graph is then current.
bool same_sheets(const Workbook& book, const Workbook& base) noexcept {
    return book.sheets.size() == base.sheets.size() &&
           std::equal(book.sheets.begin(), book.sheets.end(), base.sheets.begin(),
                      [](const auto& a, const auto& b) { return a.ptr_eq(b); });
}

}  // namespace

// Gives a formula's tree with the shift at which it is to be read. A tree the formula carries
// itself is used directly; otherwise the node's cached entry serves as long as it belongs to the
// same formula object. The result points into the formula or the cache, and its tree is null when
// the formula yields none.
Calc::PlacedTree Calc::tree_of(std::uint32_t node, const CellKey& key, const orlith_model::cell::Cell& cell,
                               ColumnFills* fills) {
    const auto& formula = cell.formula;
    // Only a formula without a tree of its own is kept here, and it never gets one, so
    // the table grows only as far as such formulas reach: most cells need no entry.
    if (formula.tree()) {
        if (node < trees_.size() && trees_[node].formula) trees_[node] = {};
        return PlacedTree{&formula.tree()->get(), formula.shift()};
    }
    if (trees_.size() <= node) trees_.resize(std::size_t{node} + 1);
    CachedTree& entry = trees_[node];
    const auto placed = [](const CachedTree& e) { return e.tree ? PlacedTree{&e.tree->get(), e.shift} : PlacedTree{}; };
    // This also covers an entry without a tree, so a formula that yielded none is not parsed again
    // at each call.
    if (entry.formula && entry.formula.ptr_eq(cell.formula)) return placed(entry);
    entry.formula = cell.formula;
    entry.shift = {};
    if (fills) {
        // Without a tree, the formula is not a group's member and is read as stored.
        read_filled(key, *formula.stored(), entry, *fills);
    } else {
        entry.tree = formula.expr_arc();
    }
    return placed(entry);
}

// Lets a formula filled down a column share one parsed tree. If the cell just above is =A1*2 and
// this one is =A2*2, its text matches the tree moved by one row, so the tree is reused with a row
// shift of 1; the next match gets 2. Cells of a column have to arrive from top to bottom, since a
// cell is compared only when it lies directly below the last one.
void Calc::read_filled(const CellKey& key, const orlith_model::cell::Formula& formula, CachedTree& entry,
                       ColumnFills& fills) {
    const std::uint32_t row = key.cell.row;
    if (fills.size() <= key.cell.col) fills.resize(std::size_t{key.cell.col} + 1);
    std::optional<ColumnFill>& fill = fills[key.cell.col];
    bool differed = false;
    if (fill && fill->row + 1 == row && !fill->skip_next) {
        const RefShift shift{fill->shift.rows + 1, fill->shift.cols};
        // The text to compare with is made when a second cell first asks for it. A tree that would
        // not read the same after a move is marked fixed and is not compared.
        if (!fill->text && !fill->fixed) {
            fill->fixed = !orlith_formula::adjust::reads_same_moved(fill->tree.get());
            if (!fill->fixed) fill->text.emplace(fill->tree.get());
        }
        if (fill->text && fill->text->matches(formula.text, shift)) {
            entry.tree = fill->tree;
            entry.shift = fill->shift = shift;
            fill->row = row;
            return;
        }
        // The new fill carries this as skip_next: the row below is parsed without a comparison, so
        // a column of unlike formulas pays for one in every other row at most.
        differed = true;
    }
    entry.tree = formula.expr_arc();
    if (entry.tree) {
        fill = ColumnFill{*entry.tree, {}, row, differed, false, std::nullopt, std::nullopt};
    } else {
        fill.reset();
    }
}

// Reads the tree's references once for the cells of a fill that share it. The address comparison
// turns away a cell that uses another tree, such as its own formula's. The pointer holds until the
// column's fill is replaced.
const eval::TreeReads* Calc::filled_reads(ColumnFills& fills, const CellKey& key,
                                          const orlith_formula::ast::Expr& tree) {
    if (fills.size() <= key.cell.col) return nullptr;
    std::optional<ColumnFill>& fill = fills[key.cell.col];
    if (!fill || &fill->tree.get() != &tree) return nullptr;
    if (!fill->reads) fill->reads = eval::tree_reads(tree);
    return &*fill->reads;
}

bool Calc::update_node(const Workbook& book, const CellKey& key) {
    const auto* sheet = book.sheet(key.sheet);
    return update_node(book, key, sheet ? sheet->cells.get(key.cell.row, key.cell.col) : nullptr);
}

// Brings the graph, the cached tree and the spill-error set in line with one cell. Returns true
// when the cell is now a node; a missing cell, a constant or a formula without a tree is taken out
// of all three and gives false.
bool Calc::update_node(const Workbook& book, const CellKey& key, const orlith_model::cell::Cell* cell,
                       ColumnFills* fills) {
    if (cell && cell->formula) {
        const std::uint32_t node = graph.node(key);
        // A formula too long to keep a tree is parsed for this and dropped, never kept here.
        const bool held_as_text = cell->formula.held_as_text();
        // Declared outside the block that fills it because placed points into this tree until the
        // precedents have been read.
        std::optional<orlith_formula::parser::ScratchTree> parsed;
        if (held_as_text) {
            if (node < trees_.size()) trees_[node] = {};
            parsed.emplace(cell->formula.stored_text());
        }
        const PlacedTree placed = held_as_text ? PlacedTree{parsed->tree(), {}} : tree_of(node, key, *cell, fills);
        if (placed.tree) {
            if (const auto* reads = fills ? filled_reads(*fills, key, *placed.tree) : nullptr) {
                eval::precedents_into(*reads, *placed.tree, key.sheet, book, found_, placed.shift);
            } else {
                eval::precedents_into(*placed.tree, key.sheet, book, found_, placed.shift);
            }
            graph.insert(node, key, found_.areas, found_.volatile_);
            note_spill_error(key, shows_spill(cell->value));
            return true;
        }
    }
    if (const std::uint32_t node = graph.node_number(key); node != CellNumbers::NONE && node < trees_.size())
        trees_[node] = {};
    graph.remove(key);
    note_spill_error(key, false);
    return false;
}

void Calc::note_spill_error(const CellKey& key, bool shows) {
    if (shows) {
        spill_errors_[key.sheet].insert(key);
    } else if (auto* set = spill_errors_.find(key.sheet)) {
        set->erase(key);
    }
}

// Both corners are inclusive: corner is the lower right one and from the upper left. A key from
// the set counts only if its cell still shows the error and is still a node.
void Calc::spill_errors_within(const Workbook& book, std::uint64_t sheet, CellRef corner, CellRef from,
                               std::vector<CellKey>& out) const {
    const auto* set = spill_errors_.find(sheet);
    const auto* s = book.sheet(sheet);
    if (!set || !s) return;
    std::vector<CellKey> found;
    for (const CellKey& key : *set) {
        const CellRef c = key.cell;
        if (c.row > corner.row || c.col > corner.col || c.row < from.row || c.col < from.col) continue;
        const auto* cell = s->cells.get(c.row, c.col);
        if (cell && shows_spill(cell->value) && graph.nodes().contains(key)) found.push_back(key);
    }
    std::sort(found.begin(), found.end());
    out.insert(out.end(), found.begin(), found.end());
}

std::vector<CellKey> Calc::graph_cells(const Workbook& book) {
    std::vector<CellKey> cells;
    cells.reserve(graph.nodes().size());
    Graph::Walk walk;
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        last_scanned += book.sheets[s]->cells.len();
        for (const auto entry : book.sheets[s]->cells.iter())
            if (entry.cell.formula && graph.node_number(CellKey{s, entry.pos}, walk) != CellNumbers::NONE)
                cells.push_back(CellKey{s, entry.pos});
    }
    return cells;
}

void Calc::rebuild(const Workbook& book) {
    drop_run(book);
    indexes_.clear();
    rebuild_nodes(book, nullptr);
}

// Builds the graph anew from the cells and lists the nodes in store order if asked. Cached trees
// are carried over by a cell's former number; tree_of then compares the formula, so an entry whose
// cell got another formula is read afresh.
void Calc::rebuild_nodes(const Workbook& book, std::vector<CellKey>* nodes) {
    // The cached trees move to the new node numbers.
    const CellNumbers old = graph.node_numbers();
    std::vector<CachedTree> old_trees = std::move(trees_);
    graph = Graph{};
    trees_ = {};
    spill_errors_ = {};
    // Counted first, so the node tables are sized once rather than doubled
    // and moved again and again as they fill.
    std::size_t formulas = 0;
    last_scanned = 0;
    for (const auto& sheet : book.sheets) {
        last_scanned += sheet->cells.len();
        for (const auto entry : sheet->cells.iter()) formulas += entry.cell.formula ? 1 : 0;
    }
    graph.reserve(formulas);
    if (nodes) nodes->reserve(formulas);
    for (std::size_t s = 0; s < book.sheets.size(); ++s) {
        // One set per sheet: fills are found by column alone, so a fill from the sheet before
        // could be matched with a cell of this one.
        ColumnFills fills;
        for (const auto entry : book.sheets[s]->cells.iter()) {
            if (!entry.cell.formula) continue;
            const CellKey key{s, entry.pos};
            if (const std::uint32_t was = old.find(key); was < old_trees.size() && old_trees[was].formula) {
                const std::uint32_t now = graph.node(key);
                if (trees_.size() <= now) trees_.resize(std::size_t{now} + 1);
                trees_[now] = std::move(old_trees[was]);
            }
            if (update_node(book, key, &entry.cell, &fills) && nodes) nodes->push_back(key);
        }
    }
    graph.settle();
    graph.shrink_to_fit();
}

void Calc::recalc_all(Workbook& book) {
    drop_run(book);
    // Every node, in store order: sorted already.
    std::vector<CellKey> dirty;
    indexes_.clear();
    rebuild_nodes(book, &dirty);
    run_all(book, std::move(dirty));
}

// Discards the spill ranges before the run, since the formulas that made them are about to be
// computed again. Emptiness is tested through the read-only sheet first, so a sheet without spills
// is not opened for writing.
void Calc::run_all(Workbook& book, std::vector<CellKey> dirty) {
    drop_run(book);
    // Every formula is dirty: nothing is left from a stopped run.
    unfinished.clear();
    for (std::size_t s = 0; s < book.sheets.size(); ++s)
        if (!book.sheets[s]->spill_ranges->empty()) book.sheet_mut(s)->spill_ranges.make_mut().clear();
    run(book, std::move(dirty));
}

// Takes one of three routes. If no sheet was written, the graph is kept and its nodes run again;
// if there are nodes or the edit wrote a formula, everything is rebuilt; otherwise there is no
// formula to track and the tables are simply emptied.
void Calc::recalc_edit(Workbook& book, const Workbook& base) {
    drop_run(book);
    last_scanned = 0;
    if (same_sheets(book, base)) {
        indexes_.clear();
        run_all(book, graph_cells(book));
        return;
    }
    if (!graph.nodes().empty() || wrote_formula(book, base)) {
        recalc_all(book);
        return;
    }
    // What recalc_all would leave, with no node to rebuild.
    graph = Graph{};
    trees_.clear();
    spill_errors_ = {};
    indexes_.clear();
    run_all(book, {});
}

// Finds what an edit wrote by comparing band addresses: a band that both workbooks share is
// skipped, and one found in book alone is scanned, where any formula counts, whether or not the
// edit put it there. Addresses are pooled over all sheets, so reordered sheets still match.
bool Calc::wrote_formula(const Workbook& book, const Workbook& base) {
    using orlith_model::store::Band;
    std::vector<const Band*> kept;
    for (const auto& sheet : base.sheets)
        for (const auto& slot : sheet->cells.bands()) kept.push_back(&slot.band.get());
    std::sort(kept.begin(), kept.end());
    for (const auto& sheet : book.sheets)
        for (const auto& slot : sheet->cells.bands()) {
            if (std::binary_search(kept.begin(), kept.end(), &slot.band.get())) continue;
            for (const auto& row : slot.band->rows) {
                last_scanned += row.size();
                for (const auto& cell : row.cells())
                    if (cell.formula) return true;
            }
        }
    return false;
}

// Collects the nodes reached from the seeds through dependents, together with the volatile cells
// and what hangs on them. If B1 reads A1 and C1 reads B1, a seed of A1 gives B1, then C1. The
// result is in order of discovery, not of calculation, and has no duplicates.
std::vector<CellKey> Calc::dirty_closure(std::span<const CellKey> seeds) const {
    // Every cell the graph names is a node: marks by node number, in room kept per
    // thread and cleared after use, so a small closure of a large graph is not a
    // pass over all of it.
    thread_local std::vector<std::uint8_t> visited;
    if (visited.size() < graph.nodes().number_bound()) visited.resize(graph.nodes().number_bound(), 0);
    std::vector<CellKey> queue;
    std::vector<CellKey> found;
    Graph::Walk walk;
    const auto visit = [&](const CellKey& key) {
        const std::uint32_t n = graph.node_number(key, walk);
        // A seed that is a constant has no node and stays out of the queue, though its dependents
        // are still looked up below.
        if (n == CellNumbers::NONE || visited[n]) return;
        visited[n] = 1;
        queue.push_back(key);
    };
    for (const CellKey& seed : seeds) {
        visit(seed);
        found.clear();
        graph.dependents(seed.sheet, seed.cell.row, seed.cell.col, found, walk);
        for (const CellKey& key : found) visit(key);
    }
    for (const CellKey& key : graph.volatile_cells()) visit(key);
    for (std::size_t front = 0; front < queue.size(); ++front) {
        found.clear();
        const CellKey at = queue[front];
        graph.dependents(at.sheet, at.cell.row, at.cell.col, found, walk);
        for (const CellKey& key : found) visit(key);
    }
    // Wiping the whole table is chosen once the queue reaches a sixteenth of it: with 1600 marks,
    // 100 queued cells wipe everything and 99 are cleared one by one.
    if (queue.size() * 16 >= visited.size()) {
        std::fill(visited.begin(), visited.end(), std::uint8_t{0});
    } else {
        for (const CellKey& key : queue) visited[graph.node_number(key, walk)] = 0;
    }
    return queue;
}

void Calc::refresh(const Workbook& book, std::span<const SheetCell> cells) {
    drop_run(book);
    for (const auto& [s, c] : cells) {
        if (!indexes_.empty()) indexes_.changed(s, RangeRef{c, c});
        update_node(book, CellKey{s, c});
    }
    graph.settle();
}

// Works out what a change of plain constants would recalculate. Nullopt means the shortcut does
// not fit, because the change could alter the graph or a spill, or calculation is manual; an empty
// vector means that nothing needs to run.
std::optional<std::vector<CellKey>> Calc::constants_closure(const Workbook& book,
                                                            std::span<const SheetCell> cells) const {
    if (book.calc.mode == CalcMode::Manual) return std::nullopt;
    std::vector<CellKey> seeds;
    seeds.reserve(cells.size());
    std::vector<CellKey> near;
    for (const auto& [s, c] : cells) {
        const auto* sheet = book.sheet(s);
        if (!sheet) return std::nullopt;
        const auto* cell = sheet->cells.get(c.row, c.col);
        const CellKey key{s, c};
        // An empty cell is refused because it may have unblocked a spill, and a key still in the
        // graph because its node has not been removed there.
        if (!cell || cell->formula || !cell->has_content() || graph.nodes().contains(key)) return std::nullopt;
        if (sheet->spill_ranges->covering(c.row, c.col)) return std::nullopt;
        // The minimum keeps the unsigned subtraction from wrapping: row 100 gives 36, and row 10
        // gives 0.
        const CellRef from{c.row - std::min(c.row, SPILL_WINDOW), c.col - std::min(c.col, SPILL_WINDOW)};
        spill_errors_within(book, s, c, from, near);
        if (!near.empty()) return std::nullopt;
        seeds.push_back(key);
    }
    std::vector<CellKey> closure = dirty_closure(seeds);
    std::sort(closure.begin(), closure.end());
    return closure;
}

// Expects the closure from constants_closure for the same cells. The graph needs no update, since
// constants are not nodes, but indexes over the cells must be told of the change before formulas
// run.
void Calc::constants_changed(Workbook& book, std::span<const SheetCell> cells, std::vector<CellKey> closure) {
    if (!indexes_.empty()) {
        std::vector<CellKey> keys;
        keys.reserve(cells.size());
        for (const auto& [s, c] : cells) keys.push_back(CellKey{s, c});
        std::sort(keys.begin(), keys.end());
        forget_indexes_over(keys);
    }
    run(book, std::move(closure));
}

void Calc::values_restored(std::span<const CellKey> cells) {
    forget_indexes_over(cells);
}

// Needs sorted cells, because neighbours to the right are taken from the next entries and the cell
// below is found by binary search. B2, C2 and D2 go as one range, as do B2, B3 and B4; a block of
// two by two goes as two rows.
void Calc::forget_indexes_over(std::span<const CellKey> cells) {
    if (indexes_.empty()) return;
    // A run along a row or down a column goes as one range: a trial's cells
    // often lie side by side. The cells come sorted by row, so the cell below
    // is looked up.
    std::vector<bool> taken(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (taken[i]) continue;
        const CellKey& first = cells[i];
        std::size_t last = i;
        while (last + 1 < cells.size() && cells[last + 1].sheet == first.sheet &&
               cells[last + 1].cell.row == first.cell.row && cells[last + 1].cell.col == cells[last].cell.col + 1)
            taken[++last] = true;
        CellRef end = cells[last].cell;
        while (last == i) {
            const CellKey below{first.sheet, CellRef{end.row + 1, end.col}};
            const auto found = std::lower_bound(cells.begin() + static_cast<std::ptrdiff_t>(i), cells.end(), below);
            const auto at = static_cast<std::size_t>(found - cells.begin());
            if (found == cells.end() || !(*found == below) || taken[at]) break;
            taken[at] = true;
            end = below.cell;
        }
        indexes_.changed(first.sheet, RangeRef{first.cell, end});
    }
}

// Updates the graph for all changed cells first, so that dependents are looked up in the new
// graph. Besides the changed cells, seeds come from spills they removed, covered or might have
// unblocked. In manual mode just the changed formulas run and their dependents are left alone.
void Calc::cells_changed(Workbook& book, std::span<const SheetCell> changed) {
    drop_run(book);
    std::vector<std::pair<std::uint64_t, RangeRef>> cleared_spills;
    for (const auto& [s, c] : changed) {
        const CellKey key{s, c};
        if (!indexes_.empty()) indexes_.changed(s, RangeRef{c, c});
        if (update_node(book, key) || s >= book.sheets.size()) continue;
        // A cell that is no longer a formula may still own a spill. Its range is dropped and
        // remembered, because the cells it filled now read differently and their dependents must
        // run.
        if (book.sheets[s]->spill_ranges->find(c)) {
            if (const auto range = book.sheet_mut(s)->spill_ranges.make_mut().erase(c)) {
                cleared_spills.emplace_back(s, *range);
                indexes_.changed(s, *range);
            }
        }
        const auto* cell = book.sheets[s]->cells.get(c.row, c.col);
        if (cell && cell->formula) book.sheet_mut(s)->cells.get_mut(c.row, c.col)->value = Value::error(CellError::Name);
    }
    graph.settle();

    if (book.calc.mode == CalcMode::Manual) {
        std::vector<CellKey> dirty;
        for (const auto& [s, c] : changed)
            if (graph.nodes().contains(CellKey{s, c})) dirty.push_back(CellKey{s, c});
        run(book, std::move(dirty));
        return;
    }

    std::vector<CellKey> seeds;
    for (const auto& [s, c] : changed) seeds.push_back(CellKey{s, c});
    FxMap<std::uint64_t, CellRef> corners;
    for (const auto& [s, c] : changed) {
        if (s >= book.sheets.size()) continue;
        const auto& sheet = *book.sheets[s];
        // A value written inside another cell's spill affects the cell that owns the spill, so
        // that owner has to run again.
        if (const auto* spill = sheet.spill_ranges->covering(c.row, c.col); spill && !(spill->range.start == c))
            seeds.push_back(CellKey{s, spill->range.start});
        const CellRef from{c.row - std::min(c.row, SPILL_WINDOW), c.col - std::min(c.col, SPILL_WINDOW)};
        std::vector<CellKey> near;
        spill_errors_within(book, s, c, from, near);
        for (const CellKey& key : near)
            if (!(key.cell == c)) seeds.push_back(key);
        // A cell left without value or formula may have been what blocked a spill anywhere above.
        if (!sheet.cells.has(c.row, c.col)) {
            // Cleared cells of a sheet are merged into one corner from the largest row and column:
            // rows 5 and 8 with columns 9 and 2 give row 8, column 9. The sheet is then searched
            // once, at the price of some extra seeds.
            auto [corner, added] = corners.try_emplace(s);
            *corner = added ? c : CellRef{std::max(corner->row, c.row), std::max(corner->col, c.col)};
        }
    }
    for (const auto& entry : corners) spill_errors_within(book, entry.key, entry.value, CellRef{0, 0}, seeds);
    for (const auto& [s, c] : changed) {
        if (s >= book.sheets.size()) continue;
        // The spill may come out with another size, so readers of its present range are seeded
        // along with the cell.
        if (const auto* spill = book.sheets[s]->spill_ranges->find(c)) append_cells(s, spill->range, seeds);
    }
    for (const auto& [s, range] : cleared_spills) append_cells(s, range, seeds);

    const Profile profile;
    const auto closure_start = std::chrono::steady_clock::now();
    std::vector<CellKey> dirty = dirty_closure(seeds);
    const std::size_t dirty_count = dirty.size();
    const auto run_start = std::chrono::steady_clock::now();
    run(book, std::move(dirty));
    const auto run_end = std::chrono::steady_clock::now();
    profile.line("recalc: {} seeds, closure {} cells {} ms, run {} ms\n",
                 {Profile::count(seeds.size()), Profile::count(dirty_count), Profile::ms(run_start - closure_start),
                  Profile::ms(run_end - run_start)});
}

}  // namespace orlith_calc::recalc
