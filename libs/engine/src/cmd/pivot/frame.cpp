/*
 * Runs one change to a stored pivot table and rewrites its report within a single edit
 * transaction. The change works on a copy, which replaces the stored definition only if the change
 * succeeds; pv::refresh then writes the report from what is stored.
 */
#include <utility>

#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/pivot/plumbing.h"
#include "orlith_engine/pivot/write.h"

namespace orlith_engine::cmd::pivot {

Reply update(Session& session, std::size_t sheet, std::size_t index, bool replace, const Change& change,
             std::optional<pv::Source> given) {
    return edit_txn(session, [&](Ctx& ctx) -> Reply {
        const auto* held = ctx.wb.sheet(sheet);
        // The position was found before the transaction began, so it is checked again against the
        // transaction's workbook.
        if (!held || index >= held->pivots.size()) return other("There's no such PivotTable.");
        PivotTable working = held->pivots[index];
        Reply changed = nlohmann::json();
        {
            // Dropped before the report is written, which reads the source again itself.
            std::optional<pv::Source> source = std::move(given);
            // A caller that already holds the source data can pass it in and spare this read.
            if (!source) {
                auto read = pv::read_source(ctx.wb, working.source, sheet);
                if (!read) return other(read.error());
                source.emplace(std::move(read).value());
            }
            changed = change(working, *source);
        }
        if (!changed) return changed;
        auto target = ctx.sheet_mut(sheet);
        if (!target) return target.error();
        (*target)->pivots[index] = std::move(working);
        auto written = pv::refresh(ctx.wb, sheet, index, replace);
        if (!written) return other(written.error());
        ctx.recalc_all = true;
        nlohmann::json result = std::move(changed).value();
        // A change that returns null still gets an object to carry `range`; a reply of another
        // kind is returned without it.
        if (result.is_null()) result = nlohmann::json::object();
        if (result.is_object()) result["range"] = written->a1();
        return result;
    });
}

}  // namespace orlith_engine::cmd::pivot
