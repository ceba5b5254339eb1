/*
 * Searches for the number that makes a formula cell reach a wanted value. The command checks that
 * the target cell has a formula and the changing cell has none, then lets `seek` call a residual
 * function that runs one trial per guess. The best guess found is written in an edit transaction,
 * and the result is read from the document afterwards.
 */
#include <cmath>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/whatif.h"
#include "orlith_engine/cmd/whatif/args.h"
#include "orlith_engine/cmd/whatif/trial.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::whatif {
namespace {

using nlohmann::json;
using orlith_core::value::Value;

constexpr std::string_view GOAL_SEEK_ID = "data.goalSeek";

// A JSON number, or text read as typed (dates in the 1900 system); finite only.
std::optional<double> target(const json& params) {
    // A JSON number wins; text is tried only when there is none. Infinity and NaN end up as no
    // value, so the caller reports them like a missing number.
    std::optional<double> to = f64_param(params, "to");
    if (!to) {
        if (const auto text = str_param(params, "to"))
            if (const auto read = orlith_core::parse::parse_numeric(orlith_core::utf8::trim(*text),
                                                                    orlith_core::date::DateSystem::D1900))
                to = read->number;
    }
    if (to && !std::isfinite(*to)) return std::nullopt;
    return to;
}

}  // namespace

CommandResult goal_seek(Session& session, const json& params) {
    const auto set = cell_arg(session, params, "set", GOAL_SEEK_ID);
    if (!set) return set.error();
    const auto changing = cell_arg(session, params, "changing", GOAL_SEEK_ID);
    if (!changing) return changing.error();
    const std::optional<double> to = target(params);
    if (!to) return bad(GOAL_SEEK_ID, "`to` must be a number");
    const auto doc = session.doc_mut();
    if (!doc) return doc.error();
    const auto& wb = *doc.value()->wb;

    const auto* set_sheet = wb.sheet(set->sheet);
    const auto* set_cell = set_sheet ? set_sheet->cells.get(set->cell.row, set->cell.col) : nullptr;
    // A missing sheet, a missing cell and a cell without a formula all end in this same error.
    if (!set_cell || !set_cell->formula) return EngineError(EngineError::Message{"Cell must contain a formula."});
    const auto* changing_sheet = wb.sheet(changing->sheet);
    const auto* changing_cell =
        changing_sheet ? changing_sheet->cells.get(changing->cell.row, changing->cell.col) : nullptr;
    // A changing cell that does not exist yet is accepted and counts as blank; only a formula is
    // refused, since the final write would replace it.
    if (changing_cell && changing_cell->formula)
        return EngineError(EngineError::Message{"Cell must contain a value."});
    const Value start = changing_sheet ? changing_sheet->value(changing->cell.row, changing->cell.col) : Value();
    // Blank, text and other non-numeric contents start the search from 0.
    const double x0 = start.is_number() ? start.as_number() : 0;

    Trial trial = Trial::make(*doc.value());
    const TrialOutput output{set->sheet, set->cell};
    // The distance from the goal: with a goal of 100, a trial result of 90 gives -10. A result
    // that is not a number becomes NaN, which `seek` treats as a point where the function is
    // undefined.
    const auto residual = [&](double x) {
        const TrialInput input{changing->sheet, changing->cell, tried_number(x)};
        const Value got = trial.run({&input, 1}, {&output, 1}).front();
        return got.is_number() ? got.as_number() - *to : std::numeric_limits<double>::quiet_NaN();
    };
    const SeekResult found = seek(residual, wb.calc.max_iterations, x0, wb.calc.max_change);

    auto done = edit_txn(session, [&](Ctx& ctx) -> orlith_core::Result<void, EngineError> {
        auto sheet = ctx.sheet_mut(changing->sheet);
        if (!sheet) return sheet.error();
        // The best guess is written even when the search did not converge; `converged` in the
        // reply tells the two cases apart. It passes through `tried_number` just as in the trials.
        sheet.value()->set_value(changing->cell.row, changing->cell.col, tried_number(found.x));
        ctx.changed.emplace_back(changing->sheet, changing->cell);
        return {};
    });
    if (!done) return done.error();

    // The document is fetched again because the reply must show the formula's value after the
    // edit, not the one from before.
    const auto after = session.doc();
    const auto* result_sheet = after ? after.value()->wb->sheet(set->sheet) : nullptr;
    const Value result = result_sheet ? result_sheet->value(set->cell.row, set->cell.col) : Value();
    return json{{"converged", found.converged},
                {"iterations", found.iterations},
                {"result", value_json(result)},
                {"value", std::isfinite(found.x) ? json(found.x) : json()}};
}

}  // namespace orlith_engine::cmd::whatif
