/*
 * Answers three small queries: the command catalogue, the undo and redo labels, and statistics on
 * the selection. The last two need an open document and pass on the session's error without one.
 */
#include <string>
#include <string_view>

#include "cmd/inspect/labels.h"
#include "orlith_core/utf8.h"
#include "orlith_engine/cmd/inspect.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"
#include "orlith_engine/stats.h"

namespace orlith_engine::cmd::inspect {

using nlohmann::json;

// A missing, non-text or empty search lists every command. Otherwise the text may occur anywhere
// in the id or the label, with ASCII case ignored, so "PIVOT" finds insert.pivotTable.
QueryResult list_commands(Session& session, const json& params) {
    const std::optional<std::string_view> search = str_param(params, "search");
    const std::string needle = search ? orlith_core::utf8::ascii_lowercase(*search) : std::string();
    json out = json::array();
    for (const CommandInfo& info : session.commands()) {
        if (!needle.empty() && orlith_core::utf8::ascii_lowercase(info.id).find(needle) == std::string::npos &&
            orlith_core::utf8::ascii_lowercase(info.label).find(needle) == std::string::npos)
            continue;
        out.push_back(info.serialize());
    }
    return out;
}

QueryResult history(Session& session, const json&) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    // No limit is passed, so both stacks are listed in full.
    return json{{"redo", recent_labels((*doc)->redo)}, {"undo", recent_labels((*doc)->undo)}};
}

QueryResult sel_stats(Session& session, const json&) {
    auto doc = session.doc();
    if (!doc) return doc.error();
    const auto& wb = *(*doc)->wb;
    // The index is checked against the sheet count before the lookup, and an index out of range
    // ends in the same error as a null sheet.
    const auto* sheet = wb.active_sheet < wb.sheets.size() ? wb.sheet(wb.active_sheet) : nullptr;
    if (!sheet) return EngineError(EngineError::NoWorkbook{});
    return display::stats(*sheet, (*doc)->sel.ranges).serialize();
}

}  // namespace orlith_engine::cmd::inspect
