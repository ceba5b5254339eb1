/*
 * Refreshes one pivot table, refreshes all of them, or deletes one. A single refresh goes through
 * the shared update path with a callback that leaves the definition alone, while the other two
 * open their own transaction and set the recalculation flag themselves. Deleting has a fixed
 * order: charts are unbound by name, the output cells are cleared by index, and only then is the
 * definition erased.
 */
#include <algorithm>
#include <string>
#include <utility>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/chart_link.h"
#include "orlith_engine/pivot/write.h"

namespace orlith_engine::cmd::pivot {
namespace {

// Charts bound to the pivot table keep their series but stop following it.
orlith_core::Result<void, EngineError> unbind_charts(Ctx& ctx, const std::string& sheet_name,
                                                     const std::string& pivot_name) {
    const auto bound = [&](const orlith_model::features::Chart& chart) {
        return chart.pivot && pv::links_to(*chart.pivot, sheet_name, pivot_name);
    };
    for (std::size_t s = 0; s < ctx.wb.sheets.size(); ++s) {
        const auto& charts = ctx.wb.sheet(s)->charts;
        // Sheets without a bound chart are skipped before sheet_mut is called, so they are never
        // opened for writing.
        if (std::none_of(charts.begin(), charts.end(), bound)) continue;
        auto sheet = ctx.sheet_mut(s);
        if (!sheet) return sheet.error();
        for (auto& chart : (*sheet)->charts) {
            if (bound(chart)) chart.pivot.reset();
        }
    }
    return {};
}

}  // namespace

Reply refresh_pivot(Session& session, const nlohmann::json& params) {
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    return update(session, found->sheet, found->index, replace_param(params),
                  [](PivotTable&, const pv::Source& source) -> Reply {
                      return nlohmann::json{{"records", source.row_count()}};
                  });
}

// One pivot table that can't be refreshed doesn't stop the others. Its error is listed under its
// name and the loop goes on, so the reply succeeds even when `refreshed` is 0.
Reply refresh_all(Session& session, const nlohmann::json& params) {
    const bool replace = replace_param(params);
    return edit_txn(session, [&](Ctx& ctx) -> Reply {
        std::size_t refreshed = 0;
        nlohmann::json errors = nlohmann::json::array();
        const std::size_t sheets = ctx.wb.sheets.size();
        for (std::size_t s = 0; s < sheets; ++s) {
            const std::size_t count = ctx.wb.sheet(s)->pivots.size();
            for (std::size_t p = 0; p < count; ++p) {
                const auto* sheet = ctx.wb.sheet(s);
                // Copied before the refresh, so the name for an error entry doesn't depend on what
                // the refresh does to the sheet.
                const std::string name = sheet && p < sheet->pivots.size() ? sheet->pivots[p].name : std::string();
                auto written = pv::refresh(ctx.wb, s, p, replace);
                if (written) {
                    ++refreshed;
                } else {
                    errors.push_back({{"error", written.error()}, {"pivot", name}});
                }
            }
        }
        // With nothing refreshed there is no new output, so no recalculation is asked for.
        ctx.recalc_all = refreshed > 0;
        return nlohmann::json{{"errors", std::move(errors)}, {"refreshed", refreshed}};
    });
}

Reply delete_pivot(Session& session, const nlohmann::json& params) {
    auto found = find_pivot(session, params);
    if (!found) return found.error();
    const PivotPos at = *found;
    return edit_txn(session, [&](Ctx& ctx) -> Reply {
        const auto* held = ctx.wb.sheet(at.sheet);
        // The position was found before the transaction began, so it is checked again before use.
        if (held && at.index < held->pivots.size()) {
            // Both names are copies because unbinding may open this very sheet for writing, and
            // the strings must outlast that.
            const std::string sheet_name = held->name;
            const std::string pivot_name = held->pivots[at.index].name;
            if (auto unbound = unbind_charts(ctx, sheet_name, pivot_name); !unbound) return unbound.error();
            // Has to come before the erase. It finds the pivot table by index, and afterwards that
            // index would mean the next one or lie past the end.
            pv::clear_output(ctx.wb, at.sheet, at.index);
            auto sheet = ctx.sheet_mut(at.sheet);
            if (!sheet) return sheet.error();
            auto& pivots = (*sheet)->pivots;
            pivots.erase(pivots.begin() + static_cast<std::ptrdiff_t>(at.index));
        }
        // Formulas may read the cells that were just cleared.
        ctx.recalc_all = true;
        return nlohmann::json::object();
    });
}

}  // namespace orlith_engine::cmd::pivot
