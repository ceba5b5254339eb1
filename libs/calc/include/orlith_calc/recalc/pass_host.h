#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/eval/host.h"
#include "orlith_calc/fx_hash.h"
#include "orlith_calc/recalc/formulas.h"
#include "orlith_calc/recalc/iteration_budget.h"
#include "orlith_calc/recalc/lookup_indexes.h"
#include "orlith_calc/recalc/pass_spills.h"
#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_calc::recalc {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

// Nested computations beyond this count meet a cycle.
inline constexpr std::uint32_t MAX_NESTING = 2000;
// From this nesting on, a computation first computes its pending precedents
// bottom-up, so that a long chain does not nest.
inline constexpr std::uint32_t PRECOMPUTE_NESTING = 256;

// The evaluator's host for one recalculation pass or one one-off evaluation:
// computes the pass's formula cells on demand, each once, finds cycles, shapes
// array results and records the spills. Reads the workbook without changing it.
class PassHost final : public eval::Host {
public:
    static PassHost make(const orlith_model::workbook::Workbook& workbook, const Formulas& formulas,
                         std::uint64_t& rng, double now);
    // The same on the heap, for a pass kept across the slices of a calculation.
    static std::unique_ptr<PassHost> make_kept(const orlith_model::workbook::Workbook& workbook,
                                               const Formulas& formulas, std::uint64_t& rng, double now);

    PassHost(const PassHost&) = delete;
    PassHost& operator=(const PassHost&) = delete;
    ~PassHost() override = default;

    // The cell's value in this pass; a formula of the pass is computed once.
    Value compute(const CellKey& cell);
    // Computes the formulas of the pass in the order of `formulas` from number
    // `next` on, moving `next` past each one computed. Past the deadline it
    // returns between two formulas, having computed one at least; a stop returns
    // at once, leaving `next` at the formula it abandoned. Whether all are computed.
    bool compute_from(std::size_t& next);
    // Reads `workbook` from now on: the one the pass began on, moved or copied
    // with the values the pass wrote into it, and nothing else changed. Stops
    // when `stop` is set, wherever the pass is.
    void rebind(const orlith_model::workbook::Workbook& workbook, const std::atomic<bool>* stop) noexcept {
        book_ = &workbook;
        stop_request_ = stop;
        next_check_ = stop ? work_ + CHECK_EVERY : UINT64_MAX;
    }
    // The formula cell's value when this pass has computed it.
    const Value* computed(const CellKey& cell) const noexcept;
    // The value of the formula numbered n when this pass has computed it.
    const Value* computed_at(std::size_t n) const noexcept { return flags_[n] & COMPUTED ? &values_[n] : nullptr; }
    std::size_t computed_count() const noexcept { return computed_count_; }
    // f(cell, value) for each formula cell computed, in the order of `formulas`.
    template <typename F>
    void for_each_computed(F&& f) const {
        for (std::size_t n = 0; n < flags_.size(); ++n)
            if (flags_[n] & COMPUTED) f(formulas[n].key, values_[n]);
    }
    // Recomputes the dirty cells that reached a cycle until the cycle's values
    // settle or the budget runs out: at most max_iterations passes, and work of
    // ITERATION_WORK, the first pass (`first`) counting one unit a cell. `spent`
    // carries what the iteration had used before, and is updated. Past the
    // deadline it returns between two passes; stopped, the cells keep their last
    // values. Whether the iteration is over.
    bool iterate_loops(std::span<const CellKey> dirty, std::uint32_t max_iterations, double max_change,
                       IterationSpent& spent, bool first);

    const orlith_model::workbook::Workbook& workbook() const override { return *book_; }
    Value cell_value(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) override;
    double now_serial() override { return now; }
    double random() override;
    void note_volatile() override {}
    std::optional<RangeRef> spill_range(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) override;
    std::vector<Value> range_values(std::uint32_t sheet, const RangeRef& range) override;
    // Areas read again in the pass share one array while nothing in them can have changed.
    Value range_array(std::uint32_t sheet, const RangeRef& range) override;
    std::optional<RangeRef> used_range(std::uint32_t sheet) override;
    bool visit_range(std::uint32_t sheet, const RangeRef& range,
                     eval::FunctionRef<bool(const Value&)> visit) override;
    // A window filled down a column is found from the one a row above it while the
    // numbers of both are whole and small enough to add exactly in any order.
    std::optional<ColumnTotals> column_totals(std::uint32_t sheet, const RangeRef& range) override;
    // The same for MIN and MAX, from the window's numbers kept in order of row and value.
    std::optional<ColumnExtreme> column_extreme(std::uint32_t sheet, const RangeRef& range, bool least) override;
    void for_each_spill(std::uint32_t sheet, eval::FunctionRef<void(const RangeRef&)> f) override;
    bool keeps_indexes() const override { return indexes != nullptr; }
    const orlith_functions::LineIndex* line_index(const eval::Area& area, const RangeRef& line,
                                                  const orlith_core::value::Array& array, bool across,
                                                  std::size_t fixed) override;
    const orlith_functions::CriteriaIndex* criteria_index(const eval::Area& area,
                                                          const orlith_core::value::Array& range) override;

    // Past this time compute_from and iterate_loops return between formulas and
    // passes; a formula under evaluation always runs to its end. None: no deadline.
    void stop_at(std::optional<std::chrono::steady_clock::time_point> when) noexcept { deadline_ = when; }
    // A stop is looked for, and the clock read, once this many units of work, so
    // the checks cost nothing measurable.
    static constexpr std::uint64_t CHECK_EVERY = 1024;
    // Between formulas the clock is read at least once this many formulas.
    static constexpr std::uint32_t CLOCK_EVERY = 64;

    const Formulas& formulas;
    // The recalculation's indexes, and this pass's number among their passes; none
    // for a one-off evaluation.
    LookupIndexes* indexes = nullptr;
    std::uint64_t pass = 0;
    std::uint32_t nesting = 0;
    PassSpills spills;
    FxMap<std::uint64_t, std::optional<RangeRef>> used_ranges;
    std::uint64_t& rng;
    double now;
    // Every place a cycle was met without iteration, in order met.
    std::vector<CellKey> circular;
    bool iterating = false;
    // The cells under computation, outermost first; kept while iterating.
    std::vector<CellKey> stack;
    FxSet<CellKey> cycle_cells;
    FxSet<CellKey> touched_cycle;
    FxMap<CellKey, Value> seed_values;
    // The computation under way has reached a cycle.
    bool touched = false;

protected:
    void check_limit() override;

private:
    // A formula's state in the pass, by its number in `formulas`. Not computed is pending.
    enum Flag : std::uint8_t {
        COMPUTED = 1,
        VISITING = 2,
        ON_WALK = 4,    // on the path of the bottom-up walk
        WALK_LEFT = 8,  // left to nested evaluation by a walk; later walks pass it by
    };

    PassHost(const orlith_model::workbook::Workbook& workbook, const Formulas& formulas, std::uint64_t& rng,
             double now);

    const CellKey& key_of(std::size_t n) const noexcept { return formulas[n].key; }
    bool pending(std::size_t n) const noexcept { return !(flags_[n] & COMPUTED); }
    Value compute_number(std::size_t n);

    // Off the path of nested computations, which keep small stack frames.
    // A cycle met at the cell: #CIRC!, or the seed while iterating.
    [[gnu::noinline]] Value cycle(const CellKey& cell);
    // A cell that no formula of the pass computes: a spilled element of the pass,
    // else the sheet's value (empty without the sheet).
    [[gnu::noinline]] Value read_outside_pass(std::uint32_t sheet, std::uint32_t row, std::uint32_t col);
    // The sheet's value (empty without the sheet).
    [[gnu::noinline]] Value sheet_value(std::uint64_t sheet, orlith_core::addr::CellRef cell) const;
    // Evaluates a pending formula cell of the pass, shapes and keeps its result.
    const Value& evaluate(std::size_t n) {
        const orlith_formula::ast::Expr* tree = formulas[n].tree;
        return tree ? evaluate(n, *tree) : evaluate_unparsed(n);
    }
    [[gnu::noinline]] const Value& evaluate(std::size_t n, const orlith_formula::ast::Expr& tree);
    // Evaluates the formula the pass holds no tree for with its tree parsed for this;
    // a text that does not parse leaves the cell's value as it is.
    [[gnu::noinline]] const Value& evaluate_unparsed(std::size_t n);
    // The text of the cell's formula kept without a tree; empty for any other cell.
    std::string_view held_text(std::size_t n) const;
    // Computes the pending formula cells the cell statically reads, bottom-up on
    // an explicit stack; what cannot be settled so is left to nested evaluation.
    [[gnu::noinline]] void precompute_precedents(std::size_t n);
    // Appends the numbers of the pending formula cells the cell's tree reads; false
    // when it reads what its references cannot tell.
    bool pending_precedents(std::size_t n, std::vector<std::size_t>& out);
    // Whether the machine stack is too close to its end for another nested computation.
    bool stack_exhausted() const noexcept;

    // Shaping of an evaluated result: empty to 0, arrays recorded as spills,
    // blocked spills to #SPILL!.
    [[gnu::noinline]] Value shape(const CellKey& cell, const orlith_formula::ast::Expr& tree, Value value);
    bool spill_blocked(const CellKey& anchor, const orlith_core::value::Array& array) const;
    // The target of an array placed at the anchor, or none when it leaves the sheet.
    static std::optional<RangeRef> spill_target(orlith_core::addr::CellRef anchor,
                                                const orlith_core::value::Array& array) noexcept;

    // An area's read: the array once the area was read twice, empty after the first read.
    struct AreaRead {
        std::uint64_t spill_changes = 0;  // PassSpills::changes of its sheet when read
        Value array;
    };

    // Whether the deadline has passed.
    bool past_deadline() const noexcept;

    const orlith_model::workbook::Workbook* book_;
    std::vector<std::uint8_t> flags_;
    std::vector<Value> values_;  // each computed formula's value
    std::size_t computed_count_ = 0;
    // Page hints for cell reads, one per column modulo their count: a formula
    // reading across a row hops among a few columns, each walked down in turn.
    std::array<CellNumbers::Hint, 8> read_hints_{};
    // Reads that met no cycle: every formula cell in them was computed by then, so
    // only a spill of the pass laid over them later can change their values.
    FxMap<AreaKey, AreaRead> area_reads_;
    // The index entry of the key when its index is current in this pass, or when this
    // is the second time this run asks and the area's read is settled (to be built);
    // null otherwise (scan).
    LookupIndexes::Entry* index_entry(const IndexKey& key, const eval::Area& area);
    // Whether the entry holds an index or read current in this pass; drops what
    // it holds otherwise.
    bool current(LookupIndexes::Entry& e, const IndexKey& key);
    // The area's read kept from an earlier run when it is current; null otherwise.
    // Valid until the next call into the indexes.
    const Value* kept_read(const IndexKey& key);
    // Keeps a settled read of the area across runs once a second run reads it.
    void keep_read(const IndexKey& key, const Value& array);
    // The entry's index was built in this pass from the area's read as it is now.
    void index_built(LookupIndexes::Entry& e, const IndexKey& key);
    // Whether a formula of the pass lies in the range.
    bool formula_within(std::uint64_t sheet, const RangeRef& range);

    // The last one-column window whose totals were asked for.
    struct Window {
        std::uint32_t sheet = 0;
        RangeRef range{};
        ColumnTotals totals;
        bool slides = false;  // whole numbers of stored cells only, added exactly
    };
    Window window_;
    // The totals read cell by cell; none where a visit would not serve.
    std::optional<ColumnTotals> read_column_totals(std::uint32_t sheet, const RangeRef& range);
    // The next window from window_ by its leaving and entering cells; false when it cannot slide.
    bool slide_window(std::uint32_t sheet, const RangeRef& range);
    // Whether `range` is the window (`sheet`, `last`) one row lower, and its
    // entering cell and the rest hold stored values that the pass does not change.
    bool one_row_lower(std::uint32_t sheet, const RangeRef& range, std::uint32_t last_sheet, const RangeRef& last);
    // Gives each stored cell of the range in reading order to `take`, computing
    // formulas; none where a visit would not serve, else whether no formula of the
    // pass lies in the range.
    std::optional<bool> read_window(std::uint32_t sheet, const RangeRef& range,
                                    eval::FunctionRef<void(std::uint32_t row, const Value&)> take);

    // The last one-column window of MIN ([1]) or MAX ([0]): the rows of the numbers
    // that may yet be its extreme, each beating the ones before it, and the rows of
    // its errors.
    struct ExtremeWindow {
        std::uint32_t sheet = 0;
        RangeRef range{};
        bool slides = false;  // stored cells only
        std::deque<std::pair<std::uint32_t, double>> candidates;
        std::deque<std::pair<std::uint32_t, orlith_core::value::CellError>> errors;
    };
    std::array<ExtremeWindow, 2> extremes_;
    // Whether a visit of the range reads what the sheet holds: no spill laid over it
    // (the anchor of one that ends there aside).
    bool visits_stored_values(std::uint32_t sheet, const RangeRef& range) const;

    // The rows (by column) and columns (by row) the pass's formulas span, per sheet:
    // found on the first question about indexes.
    struct Span {
        std::uint32_t first = UINT32_MAX;
        std::uint32_t last = 0;
    };
    std::optional<FxMap<CellKey, Span>> formula_columns_;
    // Per sheet, the first and the last column holding a formula of the pass:
    // found with formula_columns_.
    FxMap<std::uint64_t, Span> formula_column_bounds_;

    std::optional<std::chrono::steady_clock::time_point> deadline_;
    // The lowest stack address a nested computation may start from; 0 when unknown.
    std::uintptr_t stack_floor_ = 0;
};

}  // namespace orlith_calc::recalc
