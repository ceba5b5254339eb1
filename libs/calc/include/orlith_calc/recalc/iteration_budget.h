#pragma once

#include <cstdint>

namespace orlith_calc::recalc {

// The work one iteration may spend in all: a pass of cheap formulas costs one
// unit a formula, a pass whose formulas build or read large arrays costs their
// elements too, so neither many cycle cells nor a costly one runs for long.
inline constexpr std::uint64_t ITERATION_WORK = 10'000'000;

// What an iteration has used of its budget, carried when its run stops at a deadline.
struct IterationSpent {
    std::uint32_t passes = 0;
    std::uint64_t work = 0;
};

}  // namespace orlith_calc::recalc
