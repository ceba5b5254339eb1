#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/edit.h"
#include "orlith_engine/cmd/automate.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::edit {
namespace {

using nlohmann::json;

// Moves entries from `from` to `to`, swapping handles only: a snapshot's
// values are current but for the cells it had left to calculate, which go
// with it, so the dependencies are rebuilt and only those are recalculated.
// Whatever can fail runs before the first entry moves, so a failure leaves
// both stacks as they were.
orlith_core::Result<json, EngineError> take_steps(Session& session, const json& params,
                                                  std::vector<HistoryEntry> DocState::*from_stack,
                                                  std::vector<HistoryEntry> DocState::*to_stack,
                                                  const char* result_key) {
    const std::optional<std::uint32_t> count = u32_param(params, "steps");
    DocState* doc = session.active_doc();
    if (!doc) return EngineError(EngineError::NoWorkbook{});
    std::vector<HistoryEntry>& from = doc->*from_stack;
    std::vector<HistoryEntry>& to = doc->*to_stack;

    const std::size_t steps = std::min<std::size_t>(std::max<std::uint32_t>(count.value_or(1), 1), from.size());
    std::string label;
    if (steps > 0) {
        const HistoryEntry& oldest = from[from.size() - steps];
        label = oldest.label;
        WorkbookHandle restored = oldest.wb;
        automate::keep_watch_list(doc->wb, restored);
        to.reserve(to.size() + steps);
        for (std::size_t i = 0; i < steps; ++i) {
            HistoryEntry& entry = from.back();
            to.push_back(HistoryEntry{std::move(entry.label), std::exchange(doc->sel, std::move(entry.sel)),
                                      std::exchange(doc->wb, std::move(entry.wb)),
                                      std::exchange(doc->sels, std::move(entry.sels)),
                                      std::exchange(doc->calc.unfinished, std::move(entry.unfinished))});
            from.pop_back();
        }
        doc->wb = std::move(restored);
    }
    // The cells left are the restored workbook's own, not those of the run it replaced.
    std::vector<orlith_calc::CellKey> left = std::move(doc->calc.unfinished);
    doc->calc.rebuild(*doc->wb);
    doc->calc.unfinished = std::move(left);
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
