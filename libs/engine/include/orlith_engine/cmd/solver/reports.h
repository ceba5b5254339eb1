#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/problem.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct DocState;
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

inline constexpr std::string_view SOLVER_REPORT_ID = "data.solverReport";

// "maxEvaluations": a number of at least 1, truncated and capped at 200000; else 20000.
std::uint32_t evaluation_budget(const nlohmann::json& params);

// One cell of a report sheet; rows and columns zero-based.
struct ReportCell {
    std::uint32_t row = 0;
    std::uint32_t col = 0;
    orlith_core::value::Value value;
    bool bold = false;
};

using ReportCells = std::vector<ReportCell>;

// A number as a report shows it: a negative zero as 0, one that is not finite as #VALUE!.
orlith_core::value::Value report_number(double x);

// A cell's "$B$3" reference and its label, the first two columns of a report's rows.
std::vector<orlith_core::value::Value> reference_and_name(const orlith_model::sheet::Sheet& sheet, CellRef cell);

// The two title lines: the report's kind in bold, then the model's sheet.
void title(ReportCells& cells, ReportKind kind, std::string_view sheet_name);
// The headers in bold from column B at `first_row`, then one row of values
// each below them; empty values are left out. Gives the row two below the last one.
std::uint32_t table(ReportCells& cells, std::uint32_t first_row, std::span<const std::string_view> headers,
                    std::span<const std::vector<orlith_core::value::Value>> rows);

// The Answer report: the objective, the variable cells and every constraint
// cell before and after solving, on a trial copy of `doc`.
ReportCells answer_report(const DocState& doc, const ReportInput& input);
// The Limits report: how far each variable can move with the others held at
// their final values, each optimisation evaluated through `trial`. Refuses
// integer models and the evolutionary method.
orlith_core::Result<ReportCells, EngineError> limits_report(const orlith_model::sheet::Sheet& model_sheet,
                                                            TrialSource& trial, const ReportInput& input);

}  // namespace orlith_engine::cmd::solver
