#include "orlith_engine/cmd/whatif.h"

#include "orlith_engine/cmd/availability.h"

namespace orlith_engine::cmd::whatif {

std::vector<CommandSpec> specs() {
    return {
        {.id = "data.goalSeek", .label = "Goal Seek\u2026", .menu = {"Data", "Forecast", "What-If Analysis"},
         .params = "{set: \"B5\" (formula cell), to: number, changing: \"B2\" (constant cell)} \u2192 {value, result, "
                   "iterations, converged}. Secant search with bisection once the answer is bracketed; stops within "
                   "Maximum Change (0.001) or after Maximum Iterations (100) from File \u203a Options \u203a "
                   "Formulas. Writes the found value into `changing`.",
         .enabled = has_doc, .run = goal_seek, .journaled = true, .undoable = true},
    };
}

}  // namespace orlith_engine::cmd::whatif
