// Iterative calculation of the cycles met in a pass.
#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_calc/recalc/pass_host.h"

namespace orlith_calc::recalc {

using orlith_core::value::CellError;

namespace {

// An empty value and #CIRC! stand for 0 when compared.
Value comparable(const Value& v) {
    if (v.is_empty() || (v.is_error() && v.as_error() == CellError::Circ)) return Value::number(0);
    return v;
}

// With a max_change of 0.001, 1.0005 after 1 is settled and 1.002 is not. The equality test comes
// first because the strict comparison fails when max_change is 0, and because equal infinities
// differ by NaN. Values that are not both numbers must be equal.
bool settled(const Value& now, const Value& before, double max_change) {
    const Value a = comparable(now);
    const Value b = comparable(before);
    if (a.is_number() && b.is_number())
        return a.as_number() == b.as_number() || std::fabs(a.as_number() - b.as_number()) < max_change;
    return a == b;
}

}  // namespace

// Returns true once the loops settle or a limit is reached, false when time or a stop cut the work
// short. Passes and work add up in spent across calls, so only the first call may count the pass
// already made.
bool PassHost::iterate_loops(std::span<const CellKey> dirty, std::uint32_t max_iterations, double max_change,
                             IterationSpent& spent, bool first) {
    std::vector<CellKey> loop_cells;
    for (const CellKey& cell : dirty)
        if (touched_cycle.contains(cell)) loop_cells.push_back(cell);
    const std::uint64_t n = std::max<std::uint64_t>(1, loop_cells.size());
    // Large loops get fewer passes; one with more cells than ITERATION_WORK gets a bound of 1 and
    // is not repeated.
    const std::uint64_t passes = std::min<std::uint64_t>(max_iterations, std::max<std::uint64_t>(1, ITERATION_WORK / n));
    // The pass just made counts as one, at a unit a cell.
    if (first) {
        ++spent.passes;
        spent.work += n;
    }
    if (passes < 2) return true;

    while (spent.passes < passes && spent.work < ITERATION_WORK) {
        const bool all_settled = std::all_of(cycle_cells.begin(), cycle_cells.end(), [&](const CellKey& cell) {
            const Value* now = computed(cell);
            if (!now) return true;
            const Value* seed = seed_values.find(cell);
            // The value before is the last pass's seed or, for a cell without one, what the sheet
            // holds.
            return settled(*now, seed ? *seed : sheet_value(cell.sheet, cell.cell), max_change);
        });
        if (all_settled) return true;

        FxMap<CellKey, Value> seeds;
        // These arrays hold values of the pass before and would feed them to the new one.
        area_reads_.clear();
        for (const CellKey& cell : loop_cells) {
            const std::optional<std::size_t> at = formulas.number(cell);
            if (at && (flags_[*at] & COMPUTED)) {
                // All loop cells give up their values before any is computed; otherwise a cell
                // computed early would find later ones still marked as done.
                seeds[cell] = std::exchange(values_[*at], Value());
                flags_[*at] &= static_cast<std::uint8_t>(~COMPUTED);
                --computed_count_;
            }
            spills.erase(cell);
        }
        seed_values = std::move(seeds);
        const std::uint64_t work_before = work_;
        for (const CellKey& cell : loop_cells) {
            if (stopped_) break;
            compute(cell);
        }
        if (stopped_) {
            // The pass is not finished: the cells it did not reach keep the last pass's values.
            for (const CellKey& cell : loop_cells) {
                const std::optional<std::size_t> at = formulas.number(cell);
                const Value* seed = seed_values.find(cell);
                // Skips cells that are no formula of the pass, were already computed anew, or had
                // no value to restore.
                if (!at || (flags_[*at] & COMPUTED) || !seed) continue;
                values_[*at] = *seed;
                flags_[*at] |= COMPUTED;
                ++computed_count_;
            }
            return false;
        }
        ++spent.passes;
        spent.work += work_ - work_before;
        // The deadline is tested only between whole passes, so the values left behind come from a
        // finished one.
        if (past_deadline()) return spent.passes >= passes || spent.work >= ITERATION_WORK;
    }
    return true;
}

}  // namespace orlith_calc::recalc
