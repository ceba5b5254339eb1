#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/formulas.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::formulas {
namespace {

using nlohmann::json;
using orlith_model::workbook::CalcMode;
using orlith_model::workbook::CalcSettings;

constexpr std::uint32_t MAX_ITERATIONS = 32'767;

// Only the three exact parameter texts name a mode; letter case counts.
std::optional<CalcMode> mode_param(const json& params) {
    const auto text = str_param(params, "mode");
    if (!text) return std::nullopt;
    if (*text == "automatic") return CalcMode::Automatic;
    if (*text == "automaticExceptTables") return CalcMode::AutomaticExceptTables;
    if (*text == "manual") return CalcMode::Manual;
    return std::nullopt;
}

// The names the workbook document writes.
std::string_view mode_name(CalcMode mode) {
    switch (mode) {
        case CalcMode::Automatic: return "Automatic";
        case CalcMode::AutomaticExceptTables: return "AutomaticExceptTables";
        case CalcMode::Manual: return "Manual";
    }
    return "Automatic";
}

json settings_json(const CalcSettings& calc) {
    return {{"iterative", calc.iterative},
            {"maxChange", calc.max_change},
            {"maxIterations", calc.max_iterations},
            {"mode", mode_name(calc.mode)}};
}

bool same_iteration(const CalcSettings& a, const CalcSettings& b) {
    return a.iterative == b.iterative && a.max_iterations == b.max_iterations && a.max_change == b.max_change;
}

}  // namespace

CommandResult calc_options(Session& session, const json& params) {
    const std::optional<CalcMode> mode = mode_param(params);
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        CalcSettings& calc = ctx.wb.calc;
        const CalcSettings before = calc;
        if (mode) calc.mode = *mode;
        if (const auto iterative = bool_param(params, "iterative")) calc.iterative = *iterative;
        if (const auto limit = u32_param(params, "maxIterations"))
            calc.max_iterations = std::clamp<std::uint32_t>(*limit, 1, MAX_ITERATIONS);
        if (const auto change = f64_param(params, "maxChange")) calc.max_change = std::fabs(*change);
        // Naming "automatic" always brings a manual workbook up to date; so does an
        // iteration change that would otherwise wait for the next edit.
        ctx.recalc_all = mode == CalcMode::Automatic ||
                         (!same_iteration(before, calc) && calc.mode != CalcMode::Manual);
        return settings_json(calc);
    });
}

CommandResult calc_now(Session& session, const json&) {
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    DocState& state = *doc.value();
    WorkbookHandle wb = state.wb;
    // Every formula, however long: the command ends when the workbook is up to date.
    // Nothing changed since the graph was last brought up to date: it is kept.
    DocState* const calculated[] = {&state};
    session.calculate(calculated, [&] { state.calc.recalc_edit(wb.make_mut(), state.wb.get()); });
    state.wb = std::move(wb);
    return json{{"cells", state.calc.last_eval_count}};
}

CommandResult stop_calculation(Session& session, const json&) {
    std::vector<DocState*> going;
    for (DocState& doc : session.docs)
        if (doc.calculating()) going.push_back(&doc);
    auto [stopped, left] = session.stop_calculations(going);
    // The window may have taken this stop already, during the calculation that held it.
    auto [held, held_left] = std::exchange(session.stopped_in_hold, {json::array(), 0});
    for (json& title : held) stopped.push_back(std::move(title));
    return json{{"stopped", std::move(stopped)}, {"cellsLeft", left + held_left}};
}

CommandResult show_formulas(Session& session, const json& params) {
    const std::optional<bool> on = bool_param(params, "on");
    return edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<json, EngineError> {
        auto sheet = ctx.sheet_mut(ctx.wb.active_sheet_index().value_or(ctx.wb.sheets.size()));
        if (!sheet) return sheet.error();
        orlith_model::sheet::Sheet& s = *sheet.value();
        s.show_formulas = on.value_or(!s.show_formulas);
        return json{{"on", s.show_formulas}};
    });
}

}  // namespace orlith_engine::cmd::formulas
