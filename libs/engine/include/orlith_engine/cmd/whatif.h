#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/command_spec.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::whatif {

// The rows of the what-if commands, in table order.
std::vector<CommandSpec> specs();

using CommandResult = orlith_core::Result<nlohmann::json, EngineError>;

// "data.goalSeek": the changing cell's value for which the set cell reaches the target.
CommandResult goal_seek(Session& session, const nlohmann::json& params);
// "data.dataTable": a one- or two-variable table's body filled with static results.
CommandResult data_table(Session& session, const nlohmann::json& params);
// "data.advancedFilter": a list's rows chosen by a criteria range, hidden in place or copied as values.
CommandResult advanced_filter(Session& session, const nlohmann::json& params);
// "data.consolidate": source ranges combined by position or by labels into one table of static results.
CommandResult consolidate(Session& session, const nlohmann::json& params);

struct SeekResult {
    double x = 0;
    double f = 0;  // the residual at x; NaN when the set cell showed no number
    std::uint32_t iterations = 0;  // evaluations after the first
    bool converged = false;
};

// Drives `residual` towards zero from x0: secant steps, bisection once the
// root is bracketed, at most min(max_iterations, 10000) + 1 evaluations. A
// tolerance that is not a positive number is 0.001.
SeekResult seek(const std::function<double(double)>& residual, std::uint32_t max_iterations, double x0,
                double tolerance);

}  // namespace orlith_engine::cmd::whatif
