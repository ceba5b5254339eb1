// Iterative calculation of the cycles met in a pass.
#include <algorithm>
#include <cmath>
#include <utility>

#include "orlith_calc/recalc/pass_host.h"

namespace orlith_calc::recalc {

using orlith_core::value::CellError;

namespace {

// The evaluations one iteration may spend in all.
constexpr std::uint64_t ITERATION_WORK = 10'000'000;

// An empty value and #CIRC! stand for 0 when compared.
Value comparable(const Value& v) {
    if (v.is_empty() || (v.is_error() && v.as_error() == CellError::Circ)) return Value::number(0);
    return v;
}

bool settled(const Value& now, const Value& before, double max_change) {
    const Value a = comparable(now);
    const Value b = comparable(before);
    if (a.is_number() && b.is_number())
        return a.as_number() == b.as_number() || std::fabs(a.as_number() - b.as_number()) < max_change;
    return a == b;
}

}  // namespace

std::uint32_t PassHost::iterate_loops(std::span<const CellKey> dirty, std::uint32_t max_iterations,
                                      double max_change) {
    std::vector<CellKey> loop_cells;
    for (const CellKey& cell : dirty)
        if (touched_cycle.contains(cell)) loop_cells.push_back(cell);
    const std::uint64_t n = std::max<std::uint64_t>(1, loop_cells.size());
    const std::uint64_t passes = std::min<std::uint64_t>(max_iterations, std::max<std::uint64_t>(1, ITERATION_WORK / n));
    if (passes < 2) return 1;

    std::uint32_t count = 1;
    for (;;) {
        const bool all_settled = std::all_of(cycle_cells.begin(), cycle_cells.end(), [&](const CellKey& cell) {
            const Value* now = computed(cell);
            if (!now) return true;
            const Value* seed = seed_values.find(cell);
            return settled(*now, seed ? *seed : sheet_value(cell.sheet, cell.cell), max_change);
        });
        if (all_settled) break;

        FxMap<CellKey, Value> seeds;
        area_reads_.clear();
        for (const CellKey& cell : loop_cells) {
            const std::optional<std::size_t> n = formulas.number(cell);
            if (n && (flags_[*n] & COMPUTED)) {
                seeds[cell] = std::exchange(values_[*n], Value());
                flags_[*n] &= static_cast<std::uint8_t>(~COMPUTED);
                --computed_count_;
            }
            spills.erase(cell);
        }
        seed_values = std::move(seeds);
        for (const CellKey& cell : loop_cells) compute(cell);
        if (++count >= passes) break;
    }
    return count;
}

}  // namespace orlith_calc::recalc
