// A recalculation run: its sweeps in turn, paused at a deadline between two
// formulas and gone on with where it was, or stopped.
#include <algorithm>
#include <chrono>

#include "orlith_calc/recalc/calc.h"
#include "run_state.h"

namespace orlith_calc::recalc {

using orlith_model::workbook::CalcMode;
using orlith_model::workbook::Workbook;

Calc::KeptRun::KeptRun() noexcept = default;
Calc::KeptRun::KeptRun(const KeptRun&) noexcept {}
Calc::KeptRun::KeptRun(KeptRun&&) noexcept = default;
Calc::KeptRun& Calc::KeptRun::operator=(const KeptRun& other) noexcept {
    if (this != &other) state.reset();
    return *this;
}
Calc::KeptRun& Calc::KeptRun::operator=(KeptRun&&) noexcept = default;
Calc::KeptRun::~KeptRun() = default;

void Calc::run(Workbook& book, std::vector<CellKey> dirty) {
    drop_run(book);
    iteration_spent_ = {};
    if (unfinished.empty()) stopped_from_ = 0;
    std::vector<CellKey> carried;
    if (book.calc.mode == CalcMode::Manual) {
        // Cells left before stay left; the run leaves them as they are.
        carried = std::exchange(unfinished, {});
    } else if (!unfinished.empty()) {
        dirty.insert(dirty.end(), unfinished.begin(), unfinished.end());
        unfinished.clear();
        std::sort(dirty.begin(), dirty.end());
        dirty.erase(std::unique(dirty.begin(), dirty.end()), dirty.end());
    }
    begin_run(std::move(dirty), std::move(carried));
    go_on(book);
}

void Calc::resume(Workbook& book) {
    if (!kept_.state) {
        if (unfinished.empty()) return;
        begin_run(std::exchange(unfinished, {}), {});
    }
    go_on(book);
}

void Calc::begin_run(std::vector<CellKey> dirty, std::vector<CellKey> carried) {
    circular.clear();
    indexes_.begin_run();
    auto run = std::make_unique<RunState>();
    run->dirty = std::move(dirty);
    run->volatile_pending = !graph.volatile_cells().empty();
    run->carried = std::move(carried);
    kept_.state = std::move(run);
}

double Calc::progress() const noexcept {
    if (unfinished.empty()) return 1;
    const double cells = 1 - static_cast<double>(unfinished.size()) /
                                 static_cast<double>(std::max(stopped_from_, unfinished.size()));
    const double iteration = static_cast<double>(iteration_spent_.work) / static_cast<double>(ITERATION_WORK);
    return std::clamp(std::max(cells, iteration), 0.0, 1.0);
}

void Calc::go_on(Workbook& book) {
    // A stop asked for before this run was meant for an earlier one.
    held_ = false;
    stop_->store(false, std::memory_order_relaxed);
    RunState& run = *kept_.state;
    // Every call computes something: a slice of no time still goes forward.
    bool computed = false;
    while (run.sweep || (run.sweeps < MAX_SWEEPS && !run.dirty.empty())) {
        if (!run.sweep) {
            if (computed && deadline && std::chrono::steady_clock::now() >= *deadline) {
                pause(book);
                return;
            }
            run.sweep = start_sweep(book, std::exchange(run.dirty, {}));
        }
        computed = true;
        Sweep& sweep = *run.sweep;
        sweep.host->rebind(book, stop_.get());
        sweep.host->indexes = &indexes_;
        sweep.host->stop_at(deadline);
        if (!compute_sweep(book, sweep)) {
            if (!sweep.host->stopped()) {
                pause(book);
                return;
            }
            drop_run(book);
            held_ = true;
            stop_->store(false, std::memory_order_relaxed);
            return;
        }
        run.dirty = end_sweep(book, run);
        run.sweep.reset();
        ++run.sweeps;
    }
    end_run(run);
    unfinished = std::move(run.carried);
    kept_.state.reset();
}

void Calc::pause(const Workbook& book) {
    RunState& run = *kept_.state;
    Sweep* sweep = run.sweep.get();
    // Slice after slice of one sweep, what is left is the last list less the
    // formulas computed since: dropped from its front rather than listed again,
    // so a slice costs what it computes, not what is left.
    const bool only_formulas = sweep && run.dirty.empty() && run.carried.empty() && !computed_left(book, *sweep);
    if (only_formulas && sweep->listed_from <= sweep->next &&
        unfinished.size() == sweep->formulas.size() - sweep->listed_from &&
        (unfinished.empty() || unfinished.front() == sweep->formulas[sweep->listed_from].key)) {
        unfinished.erase(unfinished.begin(),
                         unfinished.begin() + static_cast<std::ptrdiff_t>(sweep->next - sweep->listed_from));
    } else {
        unfinished = cells_left(book);
    }
    if (sweep) sweep->listed_from = only_formulas ? sweep->next : Sweep::NONE;
    if (stopped_from_ == 0) stopped_from_ = std::max(sweep ? sweep->formulas.size() : 0, unfinished.size());
    if (sweep) {
        rng_state = sweep->rng;
        last_eval_count = sweep->host->computed_count();
    }
}

void Calc::drop_run(const Workbook& book) {
    if (!kept_.state) return;
    RunState& run = *kept_.state;
    if (run.sweep) {
        tell_indexes(*run.sweep);
        rng_state = run.sweep->rng;
        circular.insert(circular.end(), run.sweep->host->circular.begin(), run.sweep->host->circular.end());
    }
    unfinished = cells_left(book);
    if (stopped_from_ == 0) stopped_from_ = unfinished.size();
    end_run(run);
    kept_.state.reset();
}

std::vector<CellKey> Calc::cells_left(const Workbook& book) const {
    const RunState& run = *kept_.state;
    std::vector<CellKey> left;
    if (const Sweep* sweep = run.sweep.get()) {
        const PassHost& host = *sweep->host;
        const bool cycling = !sweep->settled && host.iterating && !host.touched_cycle.empty();
        for (std::size_t n = 0, computed = computed_left(book, *sweep) ? sweep->next : 0; n < computed; ++n) {
            const CellKey& key = sweep->formulas[n].key;
            const auto* sheet = book.sheet(key.sheet);
            if (host.spills.find(key) || (sheet && sheet->spill_ranges->find(key.cell)) ||
                (cycling && host.touched_cycle.contains(key)))
                left.push_back(key);
        }
        left.reserve(left.size() + sweep->formulas.size() - sweep->next);
        for (std::size_t n = sweep->next; n < sweep->formulas.size(); ++n) left.push_back(sweep->formulas[n].key);
    }
    left.insert(left.end(), run.dirty.begin(), run.dirty.end());
    left.insert(left.end(), run.carried.begin(), run.carried.end());
    // Most often the formulas not reached alone, in order already.
    if (std::adjacent_find(left.begin(), left.end(), [](const CellKey& a, const CellKey& b) { return !(a < b); }) ==
        left.end())
        return left;
    std::sort(left.begin(), left.end());
    left.erase(std::unique(left.begin(), left.end()), left.end());
    return left;
}

bool Calc::computed_left(const Workbook& book, const Sweep& sweep) const {
    const PassHost& host = *sweep.host;
    const bool cycling = !sweep.settled && host.iterating && !host.touched_cycle.empty();
    return cycling || !host.spills.empty() ||
           std::any_of(book.sheets.begin(), book.sheets.end(), [](const auto& s) { return !s->spill_ranges->empty(); });
}

void Calc::end_run(RunState& run) {
    if (run.evaluated.empty()) {
        last_eval_count = run.single_sweep_count;
        return;
    }
    std::sort(run.evaluated.begin(), run.evaluated.end());
    run.evaluated.erase(std::unique(run.evaluated.begin(), run.evaluated.end()), run.evaluated.end());
    last_eval_count = run.evaluated.size();
}

}  // namespace orlith_calc::recalc
