// The sweeps of a recalculation run: evaluate, write back, lay out spills.
#include <algorithm>
#include <chrono>
#include <span>

#include "orlith_calc/recalc/calc.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_core/clock.h"
#include "orlith_model/scan/range.h"
#include "orlith_model/store/cursor.h"
#include "profile.h"
#include "range_overlap.h"
#include "row_prefetch.h"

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

void Calc::run(Workbook& book, std::vector<CellKey> dirty) {
    iteration_spent_ = {};
    if (unfinished.empty()) stopped_from_ = 0;
    if (!unfinished.empty() && book.calc.mode != orlith_model::workbook::CalcMode::Manual) {
        dirty.insert(dirty.end(), unfinished.begin(), unfinished.end());
        unfinished.clear();
        std::sort(dirty.begin(), dirty.end());
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    }
    sweep_dirty(book, std::move(dirty));
}

void Calc::resume(Workbook& book) { sweep_dirty(book, std::exchange(unfinished, {})); }

double Calc::progress() const noexcept {
    if (unfinished.empty()) return 1;
    const double cells = 1 - static_cast<double>(unfinished.size()) /
                                 static_cast<double>(std::max(stopped_from_, unfinished.size()));
    const double iteration = static_cast<double>(iteration_spent_.work) / static_cast<double>(ITERATION_WORK);
    return std::clamp(std::max(cells, iteration), 0.0, 1.0);
}

void Calc::stop_run(std::vector<CellKey> left, std::vector<CellKey> next, std::size_t swept) {
    if (!next.empty()) {
        const std::vector<CellKey> more = dirty_closure(next);
        left.insert(left.end(), more.begin(), more.end());
    }
    // Cells a manual recalculation passed by stay left too.
    left.insert(left.end(), unfinished.begin(), unfinished.end());
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    if (stopped_from_ == 0) stopped_from_ = std::max(swept, left.size());
    unfinished = std::move(left);
}

void Calc::sweep_dirty(Workbook& book, std::vector<CellKey> dirty) {
    const Profile profile;
    circular.clear();
    // Each sweep's evaluated cells once there is more than one sweep; a cell
    // evaluated in several sweeps repeats. A single sweep's count is its host's.
    std::vector<CellKey> evaluated;
    std::size_t single_sweep_count = 0;
    bool volatile_pending = !graph.volatile_cells().empty();
    indexes_.begin_run();

    int sweeps = 0;
    for (; sweeps < MAX_SWEEPS && !dirty.empty(); ++sweeps) {
        sort_keys(dirty);
        Formulas formulas;
        formulas.reserve(dirty.size());
        // Trees of dirty formula cells without a node, parsed for this sweep.
        std::vector<orlith_core::Shared<orlith_formula::ast::Expr>> parsed;
        SheetCursor cells(book);
        RowPrefetch prefetch(book);
        Graph::Walk walk;
        for (std::size_t i = 0; i < dirty.size(); ++i) {
            if (i + AHEAD < dirty.size()) prefetch(dirty[i + AHEAD]);
            const CellKey& key = dirty[i];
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
                parsed.push_back(std::move(*tree));
                formulas.set(key, parsed.back().get(), {}, cell->formula.array());
            }
        }
        const double now = fixed_now ? *fixed_now : orlith_core::date::now_serial();

        std::uint64_t rng = rng_state;
        const auto eval_start = std::chrono::steady_clock::now();
        PassHost host = PassHost::make(book, formulas, rng, now);
        host.iterating = book.calc.iterative;
        host.indexes = &indexes_;
        host.pass = indexes_.begin_pass();
        if (deadline) host.stop_at(*deadline);
        // The formulas are the dirty cells holding one, in the same order.
        host.compute_all();
        std::uint32_t passes = 0;
        if (host.iterating && !host.cycle_cells.empty() && !host.stopped()) {
            passes = host.iterate_loops(dirty, book.calc.max_iterations, book.calc.max_change, iteration_spent_);
            if (!host.stopped()) iteration_spent_ = {};
        }
        // Stopped at the deadline: the cells not computed stay dirty, and so do the
        // cycles, whose values are not settled.
        std::vector<CellKey> left;
        if (host.stopped()) {
            for (std::size_t n = 0; n < formulas.size(); ++n) {
                const CellKey& key = formulas[n].key;
                if (!host.computed_at(n) || (host.iterating && host.touched_cycle.contains(key)))
                    left.push_back(key);
            }
        }
        circular.insert(circular.end(), host.circular.begin(), host.circular.end());
        rng_state = rng;
        profile.line("  eval {} formulas {} ms\n", {Profile::count(host.computed_count()),
                                                    Profile::ms(std::chrono::steady_clock::now() - eval_start)});
        if (passes > 0)
            profile.line("  iterative calculation: {} passes over {} formulas\n",
                         {Profile::count(passes), Profile::count(host.touched_cycle.size())});
        const auto write_start = std::chrono::steady_clock::now();

        // The host reads the workbook no more: its results go into it.
        RowPrefetch prefetch_written(book);
        for (std::size_t n = 0; n < formulas.size(); ++n) {
            if (n + AHEAD < formulas.size()) prefetch_written(formulas[n + AHEAD].key);
            const Value* value = host.computed_at(n);
            if (!value) continue;
            const CellKey& key = formulas[n].key;
            const auto* sheet = book.sheet(key.sheet);
            const CellRef at = key.cell;
            const auto* cell = sheet ? sheet->cells.get(at.row, at.col) : nullptr;
            if (!cell) continue;
            note_spill_error(key, shows_spill(*value));
            if (cell->value == *value) continue;
            book.sheet_mut(key.sheet)->cells.get_mut(at.row, at.col)->value = *value;
            if (!indexes_.empty()) indexes_.changed(key.sheet, RangeRef{at, at});
        }
        const PassSpills& spills = host.spills;

        std::vector<CellKey> next;
        std::vector<std::pair<std::uint64_t, RangeRef>> released;
        std::vector<CellKey> readers;
        // Only a spill laid out now or laid before has anything to place or release.
        const bool spilling = !spills.empty() || std::any_of(book.sheets.begin(), book.sheets.end(), [](const auto& s) {
            return !s->spill_ranges->empty();
        });
        for (const CellKey& key : spilling ? std::span<const CellKey>(dirty) : std::span<const CellKey>()) {
            const auto* sheet = book.sheet(key.sheet);
            if (!sheet) continue;
            if (const auto at = host.stopped() ? formulas.number(key) : std::nullopt; at && !host.computed_at(*at))
                continue;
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

        if (!spills.empty() && volatile_pending) {
            next.insert(next.end(), graph.volatile_cells().begin(), graph.volatile_cells().end());
            volatile_pending = false;
        }
        for (const auto& [s, range] : released) spill_errors_within(book, s, range.end, CellRef{0, 0}, next);
        profile.line("  write-back {} ms\n", {Profile::ms(std::chrono::steady_clock::now() - write_start)});

        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        if (host.stopped()) {
            stop_run(std::move(left), std::move(next), formulas.size());
            dirty.clear();
        } else {
            dirty = next.empty() ? std::vector<CellKey>{} : dirty_closure(next);
        }
        if (dirty.empty() && evaluated.empty()) {
            single_sweep_count = host.computed_count();
        } else {
            evaluated.reserve(evaluated.size() + host.computed_count());
            host.for_each_computed([&](const CellKey& key, const Value&) { evaluated.push_back(key); });
        }
    }
    if (evaluated.empty()) {
        last_eval_count = single_sweep_count;
        return;
    }
    std::sort(evaluated.begin(), evaluated.end());
    evaluated.erase(std::unique(evaluated.begin(), evaluated.end()), evaluated.end());
    last_eval_count = evaluated.size();
}

}  // namespace orlith_calc::recalc
