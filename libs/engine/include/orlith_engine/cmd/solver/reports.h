#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

// The Answer and Limits report sheets, asked for with "data.solver" or
// afterwards with "data.solverReport".
namespace orlith_engine::cmd::solver {

enum class ReportKind : std::uint8_t { Answer = 0, Limits = 1 };

struct ReportInput {
    std::vector<double> start;  // one per variable cell, in model order
    std::vector<double> final;
    std::string message;        // the Answer report's result sentence
    Model model;
    Problem problem;
    std::uint32_t max_evaluations = 20000;
};

// The "reports" parameter of `command`: nothing when the parameters are not an
// object or have no "reports"; else the kinds in order of first appearance.
orlith_core::Result<std::optional<std::vector<ReportKind>>, EngineError> report_kinds(std::string_view command,
                                                                                     const nlohmann::json& params);

// Builds every report for the active document, then adds all their sheets in
// one transaction; the new sheets' names in request order.
orlith_core::Result<std::vector<std::string>, EngineError> write_reports(Session& session,
                                                                         const std::vector<ReportKind>& kinds,
                                                                         const ReportInput& input);

}  // namespace orlith_engine::cmd::solver
