#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/eval/precedents.h"
#include "orlith_calc/fx_hash.h"
#include "orlith_calc/recalc/graph.h"
#include "orlith_calc/recalc/lookup_indexes.h"
#include "orlith_calc/recalc/iteration_budget.h"
#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"
#include "orlith_formula/printer.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/cell.h"

namespace orlith_calc::recalc {

// A cell by sheet index and position.
using SheetCell = std::pair<std::size_t, orlith_core::addr::CellRef>;

// At most this many sweeps per run: a chain of spills that keeps changing stops.
inline constexpr int MAX_SWEEPS = 8;

// The recalculation state of one open document: the dependency graph kept in step
// with the workbook's formulas, and the runs that bring cell values and spills up
// to date. A value: a what-if trial works on a copy.
class Calc {
public:
    static constexpr std::uint64_t RNG_SEED = 0x9E3779B97F4A7C15;

    // The serial date-time NOW and TODAY use instead of the clock.
    std::optional<double> fixed_now;
    // Where the last run met a circular reference without iteration, sweep after sweep.
    std::vector<CellKey> circular;
    Graph graph;
    std::uint64_t rng_state = RNG_SEED;
    // The distinct formula cells the last run evaluated.
    std::size_t last_eval_count = 0;
    // The stored cells the last recalc_all or recalc_edit read looking for formulas.
    std::size_t last_scanned = 0;
    // Past this time a run pauses between two formulas, having written what it
    // computed, and resume goes on from there; a formula under evaluation always
    // runs to its end. Without one a run goes to its end.
    std::optional<std::chrono::steady_clock::time_point> deadline;
    // The formula cells left to compute, sorted: by a run paused at its deadline
    // or stopped. The next run outside manual calculation computes them too.
    std::vector<CellKey> unfinished;

    // Rebuilds the graph, forgets every spill and recalculates every formula.
    void recalc_all(orlith_model::workbook::Workbook& book);
    // recalc_all after an edit that made `book` from `base`, the workbook this state
    // last ran on. Without a formula in `base`, only the bands the edit wrote are
    // read, and nothing is rebuilt unless one of them holds a formula. An edit
    // that left every sheet shared with `base` keeps the graph, current for both.
    void recalc_edit(orlith_model::workbook::Workbook& book, const orlith_model::workbook::Workbook& base);
    // Rebuilds the graph from the workbook's formulas; the stored values are taken as current.
    void rebuild(const orlith_model::workbook::Workbook& book);
    // Updates the graph for the changed cells and recalculates what they affect.
    void cells_changed(orlith_model::workbook::Workbook& book, std::span<const SheetCell> changed);
    // The cells that writing constants over `cells` makes dirty, sorted, when the
    // graph alone tells them: each cell now holds a value and no formula, no spill
    // covers it or shows #SPILL! near it, and calculation is automatic. A trial that
    // writes the same cells run after run finds them once.
    std::optional<std::vector<CellKey>> constants_closure(const orlith_model::workbook::Workbook& book,
                                                          std::span<const SheetCell> cells) const;
    // cells_changed after constants were written over `cells`, given their
    // constants_closure on this graph.
    void constants_changed(orlith_model::workbook::Workbook& book, std::span<const SheetCell> cells,
                           std::vector<CellKey> closure);
    // Takes the cells' graph entries again from `book`, which may differ from the
    // workbook the state last ran on, and forgets the lookup indexes over them;
    // computes nothing. A trial calls it with its base after a run wrote over them.
    void refresh(const orlith_model::workbook::Workbook& book, std::span<const SheetCell> cells);
    // The seeds that are formula cells, every volatile formula and all their dependents.
    std::vector<CellKey> dirty_closure(std::span<const CellKey> seeds) const;
    // Recomputes the dirty cells in sweeps and stores values and spills.
    void run(orlith_model::workbook::Workbook& book, std::vector<CellKey> dirty);
    // Computes the cells left, to the end of the calculation or the deadline:
    // a run paused at its deadline goes on where it was, on the workbook it
    // wrote (moved or copied, and changed by nothing else), else the cells left
    // are run again. Only stop() ends it sooner.
    void resume(orlith_model::workbook::Workbook& book);
    // How far the runs since the last finished one have come, from 0 to 1.
    double progress() const noexcept;
    // Stops the calculation; may be called from any thread. A formula under
    // evaluation is abandoned, and the cells left stay to compute, held until
    // the next run or resume.
    void stop() noexcept { stop_->store(true, std::memory_order_relaxed); }
    // Whether cells are left because the calculation was stopped.
    bool held() const noexcept { return !unfinished.empty() && (held_ || stop_->load(std::memory_order_relaxed)); }
    // The indexes of large lookup and criteria ranges kept now.
    const LookupIndexes& lookup_indexes() const noexcept { return indexes_; }
    // Forgets the lookup indexes built by run `first` or a later one: a trial's
    // runs build them from values its base does not hold.
    void forget_lookup_indexes_since(std::uint64_t first) { indexes_.forget_built_since(first); }
    // Keeps areas that run after run reads across runs while their cells keep their values.
    void keep_area_reads() noexcept { indexes_.keeps_reads = true; }
    // Forgets the lookup indexes and kept reads over the cells, sorted, whose
    // values were put back without a run: a trial's after each run on them.
    void values_restored(std::span<const CellKey> cells);

private:
    using Tree = orlith_core::Shared<orlith_formula::ast::Expr>;
    struct CachedTree {
        orlith_model::cell::FormulaRef formula;
        std::optional<Tree> tree;
        orlith_formula::ast::RefShift shift;
    };
    // A formula's tree and how far the formula stands from the cell the tree was read for.
    struct PlacedTree {
        const orlith_formula::ast::Expr* tree = nullptr;
        orlith_formula::ast::RefShift shift;
    };

    // While a sheet is rebuilt, the last tree read in each column, by column: the
    // formulas filled down below it share it.
    struct ColumnFill {
        Tree tree;
        orlith_formula::ast::RefShift shift;  // of the formula in `row`
        std::uint32_t row = 0;
        // The formula below is not compared: the one above this differed, so it likely does too.
        bool skip_next = false;
        bool fixed = false;  // evaluates what must not move with it
        std::optional<orlith_formula::printer::FilledText> text;  // written when first compared
        std::optional<eval::TreeReads> reads;                      // found when first asked
    };
    using ColumnFills = std::vector<std::optional<ColumnFill>>;

    // The reads of the column's shared tree when the formula at `key` reads `tree`.
    static const eval::TreeReads* filled_reads(ColumnFills& fills, const CellKey& key,
                                               const orlith_formula::ast::Expr& tree);

    // The tree of the formula cell with that node number: its own cached one, else
    // ours while the cell holds the same formula, else (given the fills) the tree of
    // the formula above when this one is that formula filled down, else a fresh
    // parse; null when the text does not parse. Valid while the cell holds the
    // formula and until tree_of is asked for the node again.
    PlacedTree tree_of(std::uint32_t node, const CellKey& key, const orlith_model::cell::Cell& cell,
                       ColumnFills* fills = nullptr);
    // Gives the entry the tree of the formula above when the text is that formula
    // filled down a row, else a fresh parse, and keeps it for the formula below.
    static void read_filled(const CellKey& key, const orlith_model::cell::Formula& formula, CachedTree& entry,
                            ColumnFills& fills);
    // Forgets the indexes over the sorted cells, a run of them along a row at once.
    void forget_indexes_over(std::span<const CellKey> cells);
    // Whether a band of `book` that `base` does not share holds a formula.
    bool wrote_formula(const orlith_model::workbook::Workbook& book, const orlith_model::workbook::Workbook& base);
    // Forgets every spill and recalculates the dirty cells of a graph just rebuilt.
    void run_all(orlith_model::workbook::Workbook& book, std::vector<CellKey> dirty);
    // The graph's formula cells in store order, as rebuild_nodes lists them.
    std::vector<CellKey> graph_cells(const orlith_model::workbook::Workbook& book);
    // rebuild, appending the cells given a node to `nodes` (when given) in store order.
    void rebuild_nodes(const orlith_model::workbook::Workbook& book, std::vector<CellKey>* nodes);
    // Inserts the cell's node, or removes it when the cell holds no usable formula;
    // false in the latter case.
    bool update_node(const orlith_model::workbook::Workbook& book, const CellKey& key);
    // The same for the cell found there (null for none), sharing filled trees given the fills.
    bool update_node(const orlith_model::workbook::Workbook& book, const CellKey& key,
                     const orlith_model::cell::Cell* cell, ColumnFills* fills = nullptr);
    void note_spill_error(const CellKey& key, bool shows_spill);
    // The formula nodes of the sheet at or above and left of the corner showing #SPILL!.
    void spill_errors_within(const orlith_model::workbook::Workbook& book, std::uint64_t sheet,
                             orlith_core::addr::CellRef corner, orlith_core::addr::CellRef from,
                             std::vector<CellKey>& out) const;

    struct Sweep;
    struct RunState;
    // The run paused between slices, kept only by the state that ran it: a copy
    // has none and goes on from `unfinished`.
    class KeptRun {
    public:
        KeptRun() noexcept;
        KeptRun(const KeptRun&) noexcept;
        KeptRun(KeptRun&&) noexcept;
        KeptRun& operator=(const KeptRun&) noexcept;
        KeptRun& operator=(KeptRun&&) noexcept;
        ~KeptRun();

        std::unique_ptr<RunState> state;
    };

    // The steps of run and resume (run.cpp, sweep.cpp).
    // A run of the dirty cells begins: nothing computed yet.
    void begin_run(std::vector<CellKey> dirty, std::vector<CellKey> carried);
    // Runs the sweeps of the kept run until it ends, pauses at the deadline or is stopped.
    void go_on(orlith_model::workbook::Workbook& book);
    // The sweep of the dirty cells: their formulas gathered and a pass made for them.
    std::unique_ptr<Sweep> start_sweep(const orlith_model::workbook::Workbook& book, std::vector<CellKey> dirty);
    // Computes the sweep's formulas and iterates its cycles, writing the values
    // computed; whether it is all done (false: paused or stopped).
    bool compute_sweep(orlith_model::workbook::Workbook& book, Sweep& sweep);
    // Writes the values of the sweep's formulas numbered [from, to) that its pass
    // computed, leaving cycle cells still iterated.
    void write_values(orlith_model::workbook::Workbook& book, Sweep& sweep, std::size_t from, std::size_t to);
    // Writes the values the iteration gave the cycle cells.
    void write_cycle_values(orlith_model::workbook::Workbook& book, Sweep& sweep);
    // Tells the lookup indexes of the cells the sweep changed.
    void tell_indexes(Sweep& sweep);
    // Ends a computed sweep: lays out its spills and gives the dirty cells of
    // the next sweep.
    std::vector<CellKey> end_sweep(orlith_model::workbook::Workbook& book, RunState& run);
    // Lays out the sweep's spills; gives the cells that read what they cover or
    // release.
    std::vector<CellKey> lay_out_spills(orlith_model::workbook::Workbook& book, Sweep& sweep, RunState& run);
    // The cells the kept run has still to compute, sorted.
    std::vector<CellKey> cells_left(const orlith_model::workbook::Workbook& book) const;
    // Whether some formulas the sweep has computed are left too: their spills
    // are not laid out yet, or their cycles are still iterated.
    bool computed_left(const orlith_model::workbook::Workbook& book, const Sweep& sweep) const;
    // Pauses the kept run at its deadline: `unfinished` lists what is left.
    void pause(const orlith_model::workbook::Workbook& book);
    // Ends the kept run where it is, leaving its cells in `unfinished`: stopped,
    // or before anything else changes the workbook.
    void drop_run(const orlith_model::workbook::Workbook& book);
    // The run is over: counts what it evaluated.
    void end_run(RunState& run);

    // What the iteration of a paused or stopped run had used, for the run that goes on with it.
    IterationSpent iteration_spent_;
    // The formula cells of the first run that paused since the last finished one:
    // the measure of progress.
    std::size_t stopped_from_ = 0;
    KeptRun kept_;
    // Set to stop the calculation; shared with copies, whose runs a stop ends too.
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    // The calculation was stopped with cells left.
    bool held_ = false;

    // By graph node number: a node keeps its number while its cell holds a formula.
    std::vector<CachedTree> trees_;
    eval::Precedents found_;  // update_node's, kept for its room
    // Formula cells last seen showing #SPILL!, per sheet; checked against the store on use.
    FxMap<std::uint64_t, FxSet<CellKey>> spill_errors_;
    // Indexes of large lookup and criteria ranges, forgotten as their cells change.
    LookupIndexes indexes_;
};

}  // namespace orlith_calc::recalc
