// The steps of one sweep of a run: its formulas gathered, computed in a pass
// (in slices, each writing the values it computed), and its spills laid out.
#include <algorithm>
#include <chrono>
#include <span>

#include "orlith_calc/recalc/calc.h"
#include "orlith_core/clock.h"
#include "orlith_model/scan/range.h"
#include "orlith_model/store/cursor.h"
#include "profile.h"
#include "range_overlap.h"
#include "row_prefetch.h"
#include "run_state.h"

namespace orlith_calc::recalc {

using orlith_core::addr::CellRef;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_model::workbook::Workbook;

namespace {

// Reads cells in order of sheet and position, one cursor per sheet, so a walk
// down the rows searches the store once per band. The book must not be written meanwhile.
class SheetCursor {
public:
    explicit SheetCursor(const Workbook& book) noexcept : book_(book) {}
    const orlith_model::cell::Cell* get(const CellKey& key) noexcept {
        if (key.sheet != sheet_) {
            sheet_ = key.sheet;
            cursor_.reset();
            if (const auto* s = book_.sheet(key.sheet)) cursor_.emplace(s->cells);
        }
        return cursor_ ? cursor_->get(key.cell.row, key.cell.col) : nullptr;
    }

private:
    const Workbook& book_;
    std::uint64_t sheet_ = UINT64_MAX;
    std::optional<orlith_model::store::CellCursor> cursor_;
};

// Keys a little ahead of the one at hand, whose cells are fetched meanwhile.
constexpr std::size_t AHEAD = 8;

// Sorts distinct keys. A closure walked breadth first comes in a few ascending
// runs, which are merged; keys in more runs are sorted outright.
void sort_keys(std::vector<CellKey>& keys) {
    constexpr std::size_t MAX_RUNS = 8;
    std::vector<std::size_t> run_ends;
    for (std::size_t i = 1; i < keys.size(); ++i) {
        if (!(keys[i] < keys[i - 1])) continue;
        if (run_ends.size() == MAX_RUNS) {
            std::sort(keys.begin(), keys.end());
            return;
        }
        run_ends.push_back(i);
    }
    run_ends.push_back(keys.size());
    for (std::size_t r = 1; r < run_ends.size(); ++r)
        std::inplace_merge(keys.begin(), keys.begin() + static_cast<std::ptrdiff_t>(run_ends[r - 1]),
                           keys.begin() + static_cast<std::ptrdiff_t>(run_ends[r]));
}

bool shows_spill(const Value& v) noexcept { return v.is_error() && v.as_error() == CellError::Spill; }

bool holds(const RangeRef& outer, const RangeRef& inner) noexcept {
    return outer.start.row <= inner.start.row && outer.start.col <= inner.start.col &&
           inner.end.row <= outer.end.row && inner.end.col <= outer.end.col;
}

RangeRef bounding(const RangeRef& a, const RangeRef& b) noexcept {
    return {{std::min(a.start.row, b.start.row), std::min(a.start.col, b.start.col)},
            {std::max(a.end.row, b.end.row), std::max(a.end.col, b.end.col)}};
}

std::uint32_t saturating_end(std::uint32_t start, std::size_t count) noexcept {
    const std::uint64_t end = std::uint64_t{start} + std::max<std::size_t>(count, 1) - 1;
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(end, UINT32_MAX));
}

// Where the array lands from the anchor, or none when something is in the way.
std::optional<RangeRef> spill_place(const orlith_model::sheet::Sheet& sheet, CellRef anchor, const Array& array) {
    const RangeRef target{anchor, {saturating_end(anchor.row, array.rows), saturating_end(anchor.col, array.cols)}};
    if (target.end.row >= orlith_model::sheet::ROW_COUNT || target.end.col >= orlith_model::sheet::COL_COUNT)
        return std::nullopt;
    if (orlith_model::scan::spill_blocked(sheet.cells, target)) return std::nullopt;
    for (const RangeRef& merge : sheet.merges)
        if (intersection(merge, target)) return std::nullopt;
    if (sheet.table_at(anchor.row, anchor.col)) return std::nullopt;
    return target;
}

}  // namespace


std::unique_ptr<Calc::Sweep> Calc::start_sweep(const Workbook& book, std::vector<CellKey> dirty) {
    auto sweep = std::make_unique<Sweep>();
    sort_keys(dirty);
    sweep->dirty = std::move(dirty);
    Formulas& formulas = sweep->formulas;
    formulas.reserve(sweep->dirty.size());
    SheetCursor cells(book);
    RowPrefetch prefetch(book);
    Graph::Walk walk;
    const std::vector<CellKey>& keys = sweep->dirty;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        if (i + AHEAD < keys.size()) prefetch(keys[i + AHEAD]);
        const CellKey& key = keys[i];
        const auto* cell = cells.get(key);
        if (!cell || !cell->formula) continue;
        const std::uint32_t node = graph.node_number(key, walk);
        if (cell->formula.held_as_text()) {
            // Parsed as it is computed, so the pass never holds all such trees at once.
            formulas.set_unparsed(key, cell->formula.array());
        } else if (node != CellNumbers::NONE) {
            if (const PlacedTree placed = tree_of(node, key, *cell); placed.tree)
                formulas.set(key, *placed.tree, placed.shift, cell->formula.array());
        } else if (auto tree = cell->formula.expr_arc()) {
            sweep->parsed.push_back(std::move(*tree));
            formulas.set(key, sweep->parsed.back().get(), {}, cell->formula.array());
        }
    }
    const double now = fixed_now ? *fixed_now : orlith_core::date::now_serial();
    sweep->rng = rng_state;
    sweep->host = PassHost::make_kept(book, formulas, sweep->rng, now);
    sweep->host->iterating = book.calc.iterative;
    sweep->host->pass = indexes_.begin_pass();
    return sweep;
}

bool Calc::compute_sweep(Workbook& book, Sweep& sweep) {
    const Profile profile;
    const auto start = std::chrono::steady_clock::now();
    PassHost& host = *sweep.host;
    if (!sweep.computed) {
        const std::size_t from = sweep.next;
        sweep.computed = host.compute_from(sweep.next);
        write_values(book, sweep, from, sweep.next);
        profile.line("  eval {} formulas {} ms\n", {Profile::count(sweep.next - from),
                                                    Profile::ms(std::chrono::steady_clock::now() - start)});
        if (!sweep.computed) return false;
    }
    if (!sweep.settled) {
        if (host.iterating && !host.cycle_cells.empty()) {
            sweep.settled = host.iterate_loops(sweep.dirty, book.calc.max_iterations, book.calc.max_change,
                                               iteration_spent_, !sweep.iteration_started);
            sweep.iteration_started = true;
            write_cycle_values(book, sweep);
            profile.line("  iterative calculation: {} passes over {} formulas\n",
                         {Profile::count(iteration_spent_.passes), Profile::count(host.touched_cycle.size())});
            if (!sweep.settled) return false;
        }
        sweep.settled = true;
        iteration_spent_ = {};
    }
    return true;
}

void Calc::write_values(Workbook& book, Sweep& sweep, std::size_t from, std::size_t to) {
    const PassHost& host = *sweep.host;
    const Formulas& formulas = sweep.formulas;
    // A cell of a cycle keeps its stored value, the seed of the iteration, until the iteration ends.
    const bool cycles = host.iterating && !host.touched_cycle.empty();
    RowPrefetch prefetch(book);
    for (std::size_t n = from; n < to; ++n) {
        if (n + AHEAD < to) prefetch(formulas[n + AHEAD].key);
        const Value* value = host.computed_at(n);
        if (!value) continue;
        const CellKey& key = formulas[n].key;
        if (cycles && host.touched_cycle.contains(key)) continue;
        const auto* sheet = book.sheet(key.sheet);
        const CellRef at = key.cell;
        const auto* cell = sheet ? sheet->cells.get(at.row, at.col) : nullptr;
        if (!cell) continue;
        note_spill_error(key, shows_spill(*value));
        if (cell->value == *value) continue;
        book.sheet_mut(key.sheet)->cells.get_mut(at.row, at.col)->value = *value;
        if (!indexes_.empty()) sweep.changed.push_back(static_cast<std::uint32_t>(n));
    }
}

void Calc::write_cycle_values(Workbook& book, Sweep& sweep) {
    const PassHost& host = *sweep.host;
    for (const CellKey& key : host.touched_cycle) {
        const std::optional<std::size_t> n = sweep.formulas.number(key);
        const Value* value = n ? host.computed_at(*n) : nullptr;
        const auto* sheet = book.sheet(key.sheet);
        const auto* cell = value && sheet ? sheet->cells.get(key.cell.row, key.cell.col) : nullptr;
        if (!cell) continue;
        note_spill_error(key, shows_spill(*value));
        if (cell->value == *value) continue;
        book.sheet_mut(key.sheet)->cells.get_mut(key.cell.row, key.cell.col)->value = *value;
        if (!indexes_.empty()) sweep.changed.push_back(static_cast<std::uint32_t>(*n));
    }
}

void Calc::tell_indexes(Sweep& sweep) {
    for (const std::uint32_t n : sweep.changed) {
        const CellKey& key = sweep.formulas[n].key;
        indexes_.changed(key.sheet, RangeRef{key.cell, key.cell});
    }
    sweep.changed.clear();
}

std::vector<CellKey> Calc::end_sweep(Workbook& book, RunState& run) {
    Sweep& sweep = *run.sweep;
    const PassHost& host = *sweep.host;
    tell_indexes(sweep);
    circular.insert(circular.end(), host.circular.begin(), host.circular.end());
    rng_state = sweep.rng;
    std::vector<CellKey> next = lay_out_spills(book, sweep, run);
    std::sort(next.begin(), next.end());
    next.erase(std::unique(next.begin(), next.end()), next.end());
    std::vector<CellKey> dirty = next.empty() ? std::vector<CellKey>{} : dirty_closure(next);
    if (dirty.empty() && run.evaluated.empty()) {
        run.single_sweep_count = host.computed_count();
    } else {
        run.evaluated.reserve(run.evaluated.size() + host.computed_count());
        host.for_each_computed([&](const CellKey& key, const Value&) { run.evaluated.push_back(key); });
    }
    return dirty;
}

std::vector<CellKey> Calc::lay_out_spills(Workbook& book, Sweep& sweep, RunState& run) {
    const Profile profile;
    const auto start = std::chrono::steady_clock::now();
    const PassSpills& spills = sweep.host->spills;
    std::vector<CellKey> next;
    std::vector<std::pair<std::uint64_t, RangeRef>> released;
    std::vector<CellKey> readers;
    // Only a spill laid out now or laid before has anything to place or release.
    const bool spilling = !spills.empty() || std::any_of(book.sheets.begin(), book.sheets.end(), [](const auto& s) {
        return !s->spill_ranges->empty();
    });
    for (const CellKey& key : spilling ? std::span<const CellKey>(sweep.dirty) : std::span<const CellKey>()) {
        const auto* sheet = book.sheet(key.sheet);
        if (!sheet) continue;
        const Value* array = spills.find(key);
        if (!array && !sheet->spill_ranges->find(key.cell)) continue;
        auto* own = book.sheet_mut(key.sheet);
        auto& ranges = own->spill_ranges.make_mut();
        const std::optional<RangeRef> old = ranges.erase(key.cell);
        std::optional<RangeRef> target;
        if (array) {
            target = spill_place(*own, key.cell, array->as_array());
            if (target && !ranges.set(key.cell, orlith_core::Shared<Array>(array->as_array()))) target.reset();
            if (!target) {
                if (auto* cell = own->cells.get_mut(key.cell.row, key.cell.col)) {
                    cell->value = Value::error(CellError::Spill);
                    indexes_.changed(key.sheet, RangeRef{key.cell, key.cell});
                    note_spill_error(key, true);
                }
            }
        }
        std::optional<RangeRef> area = target && old ? bounding(*old, *target) : target ? target : old;
        if (area) {
            indexes_.changed(key.sheet, *area);
            readers.clear();
            graph.dependents_of_range(key.sheet, *area, readers);
            for (const CellKey& reader : readers)
                if (!(reader == key)) next.push_back(reader);
        }
        if (old && !(target && holds(*target, *old))) released.emplace_back(key.sheet, *old);
    }

    if (!spills.empty() && run.volatile_pending) {
        next.insert(next.end(), graph.volatile_cells().begin(), graph.volatile_cells().end());
        run.volatile_pending = false;
    }
    for (const auto& [s, range] : released) spill_errors_within(book, s, range.end, CellRef{0, 0}, next);
    profile.line("  write-back {} ms\n", {Profile::ms(std::chrono::steady_clock::now() - start)});
    return next;
}

}  // namespace orlith_calc::recalc
