#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/recalc/calc.h"
#include "orlith_calc/recalc/formulas.h"
#include "orlith_calc/recalc/pass_host.h"
#include "orlith_core/shared.h"
#include "orlith_formula/ast.h"

namespace orlith_calc::recalc {

// One sweep of a run: the dirty cells' formulas computed in one pass, in the
// order of the cells. Kept across the slices of a calculation, so a slice goes
// on where the last one ended and builds nothing again.
struct Calc::Sweep {
    std::vector<CellKey> dirty;  // sorted
    Formulas formulas;           // the dirty cells holding one, in the same order
    // Trees of dirty formula cells without a node, parsed for this sweep.
    std::vector<orlith_core::Shared<orlith_formula::ast::Expr>> parsed;
    std::uint64_t rng = 0;
    std::unique_ptr<PassHost> host;
    // The formulas before this number are computed and their values written.
    std::size_t next = 0;
    // `unfinished` lists the formulas from this number on and nothing else; NONE when it does not.
    static constexpr std::size_t NONE = SIZE_MAX;
    std::size_t listed_from = NONE;
    bool computed = false;           // every formula computed once
    bool iteration_started = false;  // its cycles have been iterated a first time
    bool settled = false;            // and their iteration is over
    // The numbers of the formulas whose stored value changed: the lookup indexes
    // hear of them once the sweep ends, so a slice does not drop the indexes
    // the pass built over the cells it computes.
    std::vector<std::uint32_t> changed;
};

// A run between its slices.
struct Calc::RunState {
    // The sweep under way; none between sweeps.
    std::unique_ptr<Sweep> sweep;
    // The dirty cells of the next sweep while none is under way.
    std::vector<CellKey> dirty;
    int sweeps = 0;
    // Each finished sweep's evaluated cells once there is more than one sweep.
    std::vector<CellKey> evaluated;
    std::size_t single_sweep_count = 0;
    bool volatile_pending = false;
    // Cells left by an earlier run that this one does not compute (manual calculation).
    std::vector<CellKey> carried;
};

}  // namespace orlith_calc::recalc
