#pragma once

#include <cstddef>
#include <span>

#include "orlith_functions/ets/fit.h"
#include "orlith_functions/ets/series.h"

namespace orlith_functions::ets {

// The prepared series and, on request, its fit. The last ones computed on this
// thread are kept, keyed by the exact cells, options and date system: a forecast
// sheet asks the same history hundreds of times, and the fit is deterministic.
struct Model {
    const Prepared* prepared = nullptr;
    const Fit* fit = nullptr;
};

ErrorOr<Model> model(std::span<const Arg> args, Ctx& ctx, std::size_t values_pos, std::size_t timeline_pos,
                     const Options& options, bool with_fit);

}  // namespace orlith_functions::ets
