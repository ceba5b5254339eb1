#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/extra.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;

// Moves entries from `from` to `to`, swapping handles only: the snapshots'
// values are current, so the dependencies are rebuilt and nothing is recalculated.
orlith_core::Result<json, EngineError> take_steps(Session& session, const json& params,
                                                  std::vector<HistoryEntry> DocState::*from,
                                                  std::vector<HistoryEntry> DocState::*to, const char* result_key) {
    const std::optional<std::uint32_t> count = u32_param(params, "steps");
    DocState* doc = session.active_doc();
    if (!doc) return EngineError(EngineError::NoWorkbook{});

    const WorkbookHandle before = doc->wb;
    std::string label;
    for (std::uint32_t i = 1; !(doc->*from).empty(); ++i) {
        HistoryEntry entry = std::move((doc->*from).back());
        (doc->*from).pop_back();
        (doc->*to).push_back(HistoryEntry{entry.label, std::move(doc->sel), std::move(doc->wb)});
        doc->wb = std::move(entry.wb);
        doc->sel = std::move(entry.sel);
        label = std::move(entry.label);
        if (!count || i >= *count) break;
    }
    extra::keep_watch_list(before, doc->wb);
    doc->calc.rebuild(*doc->wb);
    ++doc->generation;
    return json{{result_key, std::move(label)}};
}

}  // namespace

orlith_core::Result<json, EngineError> undo(Session& session, const json& params) {
    return take_steps(session, params, &DocState::undo, &DocState::redo, "undone");
}

orlith_core::Result<json, EngineError> redo(Session& session, const json& params) {
    return take_steps(session, params, &DocState::redo, &DocState::undo, "redone");
}

}  // namespace orlith_engine::cmd::edit
