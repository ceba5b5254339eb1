/*
 * Builds the solver's report sheets and inserts them into the workbook. The functions up to table
 * are shared pieces: they parse the wanted kinds and the evaluation limit, and lay out titles and
 * tables as a flat list of cells. write_reports ties it together: it names each report and
 * collects its cells in a PendingReport, then turns them all into sheets inside one commit. A
 * report that fails to build therefore returns its error before the workbook is touched.
 */
#include "orlith_engine/cmd/solver/reports.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_set>
#include <utility>

#include <nlohmann/json.hpp>

#include "cmd/formulas/name_list.h"
#include "orlith_core/num.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/json_text.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::solver {
namespace {

using orlith_core::value::Value;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr std::uint32_t DEFAULT_EVALUATIONS = 20'000;
constexpr double MOST_EVALUATIONS = 200'000;
constexpr std::size_t MOST_REPORTS_OF_A_KIND = 10'000;
// The first column is a narrow margin: titles start in it and run over, while tables begin in the
// second.
constexpr std::array<float, 8> REPORT_COLUMN_WIDTHS = {14, 110, 140, 120, 120, 120, 120, 120};

std::string_view kind_word(ReportKind kind) { return kind == ReportKind::Answer ? "Answer" : "Limits"; }

// A report's sheet and its cells, built before anything is written.
struct PendingReport {
    std::string name;
    ReportCells cells;
};

// "Answer Report 2": the first number no sheet and no report of this call has taken.
orlith_core::Result<std::string, EngineError> free_report_name(const Workbook& wb, ReportKind kind,
                                                               const std::vector<PendingReport>& taken) {
    // Names are compared in ASCII lowercase, so a sheet called "answer report 1" also takes that
    // number. Gaps are filled: with 1 and 3 in use the result is 2.
    std::unordered_set<std::string> used;
    for (const auto& sheet : wb.sheets) used.insert(orlith_core::utf8::ascii_lowercase(sheet->name));
    for (const PendingReport& report : taken) used.insert(orlith_core::utf8::ascii_lowercase(report.name));
    const std::string stem = std::string(kind_word(kind)) + " Report ";
    for (std::size_t n = 1; n <= MOST_REPORTS_OF_A_KIND; ++n) {
        std::string name = stem + std::to_string(n);
        if (!used.contains(orlith_core::utf8::ascii_lowercase(name))) return name;
    }
    return EngineError(EngineError::Message{"Too many report sheets."});
}

// `bold` must be a style of the workbook that receives the sheet, which is why write_reports calls
// this inside the commit. Other cells get style 0.
Sheet report_sheet(const PendingReport& report, orlith_model::style::StyleId bold) {
    Sheet sheet = Sheet::make(report.name);
    for (const ReportCell& cell : report.cells)
        sheet.set_cell(cell.row, cell.col, orlith_model::cell::Cell{cell.value, {}, cell.bold ? bold : 0});
    auto& widths = sheet.cols.make_mut();
    for (std::uint32_t col = 0; col < REPORT_COLUMN_WIDTHS.size(); ++col) {
        widths[col].size = REPORT_COLUMN_WIDTHS[col];
        widths[col].custom = true;
    }
    return sheet;
}

}  // namespace

// Has three outcomes: no value when the parameter is absent, a list that may be empty, or an error
// for the first unknown entry. Case and outer spaces are ignored, and repeats are dropped in order
// of first mention, so "Limits", " answer ", "limits" gives limits, then answer.
orlith_core::Result<std::optional<std::vector<ReportKind>>, EngineError> report_kinds(std::string_view command,
                                                                                     const nlohmann::json& params) {
    const nlohmann::json* reports = param_value(params, "reports");
    if (!reports) return std::optional<std::vector<ReportKind>>();
    if (!reports->is_array()) return bad(command, "`reports` must be an array of answer and limits");
    std::vector<ReportKind> kinds;
    for (const nlohmann::json& element : *reports) {
        std::optional<ReportKind> kind;
        if (element.is_string()) {
            const std::string word =
                orlith_core::utf8::ascii_lowercase(orlith_core::utf8::trim(element.get_ref<const std::string&>()));
            if (word == "answer") kind = ReportKind::Answer;
            if (word == "limits") kind = ReportKind::Limits;
        }
        if (!kind) return bad(command, "unknown report " + json_text(element) + " (answer or limits)");
        if (std::find(kinds.begin(), kinds.end(), *kind) == kinds.end()) kinds.push_back(*kind);
    }
    return std::optional<std::vector<ReportKind>>(std::move(kinds));
}

// A missing, non-finite or below 1 limit falls back to the default rather than failing, and larger
// ones are capped: 0.5 gives 20,000 and 1e9 gives 200,000.
std::uint32_t evaluation_budget(const nlohmann::json& params) {
    const auto given = f64_param(params, "maxEvaluations");
    if (!given || !std::isfinite(*given) || *given < 1) return DEFAULT_EVALUATIONS;
    return orlith_core::num::saturating_cast<std::uint32_t>(std::min(*given, MOST_EVALUATIONS));
}

Value report_number(double x) {
    if (!std::isfinite(x)) return Value::error(orlith_core::value::CellError::Value);
    // The comparison is also true for −0, which is thus written as plain 0.
    return Value::number(x == 0 ? 0.0 : x);
}

std::vector<Value> reference_and_name(const Sheet& sheet, CellRef cell) {
    return {Value::from(formulas::absolute_cell(cell)), Value::from(cell_name(sheet, cell.row, cell.col))};
}

void title(ReportCells& cells, ReportKind kind, std::string_view sheet_name) {
    cells.push_back({0, 0, Value::from("Plenara Zarara " + std::string(kind_word(kind)) + " Report"), true});
    cells.push_back({1, 0, Value::from("Worksheet: " + std::string(sheet_name)), false});
}

// Writes the headers at first_row, one column in, and the rows beneath. The result is where a next
// block can start with one blank row between: headers at row 3 with two rows fill 3 to 5 and
// return 7.
std::uint32_t table(ReportCells& cells, std::uint32_t first_row, std::span<const std::string_view> headers,
                    std::span<const std::vector<Value>> rows) {
    for (std::uint32_t k = 0; k < headers.size(); ++k) cells.push_back({first_row, k + 1, Value::from(headers[k]), true});
    std::uint32_t row = first_row;
    for (const auto& values : rows) {
        ++row;
        for (std::uint32_t k = 0; k < values.size(); ++k)
            if (!values[k].is_empty()) cells.push_back({row, k + 1, values[k], false});
    }
    return row + 2;
}

// Returns the new sheets' names in the order of `kinds`. wb and model_sheet are used only up to
// the commit, which changes the workbook they point into.
orlith_core::Result<std::vector<std::string>, EngineError> write_reports(Session& session,
                                                                         const std::vector<ReportKind>& kinds,
                                                                         const ReportInput& input) {
    if (kinds.empty()) return std::vector<std::string>();
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const Workbook& wb = *doc.value()->wb;
    if (wb.protected_structure) return EngineError(EngineError::Message{std::string(sheet::STRUCTURE_PROTECTED)});
    const Sheet* model_sheet = wb.sheet(input.model.sheet);
    if (!model_sheet) return EngineError(EngineError::Message{"no such sheet"});

    std::vector<PendingReport> reports;
    for (const ReportKind kind : kinds) {
        // Passing the reports built so far keeps names unique within the call, as none of them is
        // in the workbook yet.
        auto name = free_report_name(wb, kind, reports);
        if (!name) return name.error();
        if (kind == ReportKind::Answer) {
            reports.push_back({std::move(*name), answer_report(*doc.value(), input)});
            continue;
        }
        // Every limits report gets a fresh trial made from the document, so its runs do not depend
        // on an earlier report.
        TrialRuns trial(whatif::Trial::make(*doc.value()));
        auto cells = limits_report(*model_sheet, trial, input);
        if (!cells) return cells.error();
        reports.push_back({std::move(*name), std::move(*cells)});
    }

    std::vector<std::size_t> positions;
    auto written = commit(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        const auto bold = ctx.wb.styles.derive(0, [](orlith_model::style::Style& s) { s.font.bold = true; });
        for (const PendingReport& report : reports) {
            // The reports go in front of the model's sheet in order, each insertion pushing that
            // sheet along. With the model at index 2, two reports land at 2 and 3 and the model
            // ends at 4.
            const std::size_t at = input.model.sheet + positions.size();
            sheet::insert_sheet_at(ctx.wb, at, report_sheet(report, bold));
            positions.push_back(at);
        }
        ctx.recalc_all = true;
        return {};
    });
    if (!written) return written.error();
    // Done only after a successful commit, with the positions in the order the sheets were
    // inserted.
    sheet::insert_sheet_selections(*session.active_doc(), positions);
    std::vector<std::string> names;
    for (PendingReport& report : reports) names.push_back(std::move(report.name));
    return names;
}

}  // namespace orlith_engine::cmd::solver
