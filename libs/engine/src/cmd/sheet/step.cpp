#include <cstddef>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::sheet {
namespace {

using orlith_model::sheet::Visibility;

// The nearest visible sheet in the step's direction, without wrapping round;
// the switch goes through no transaction, so nothing is recalculated or undone.
CommandResult step(Session& session, int direction) {
    auto doc = session.doc_mut();
    if (!doc) return doc.error();
    DocState& state = **doc;
    const auto& sheets = state.wb->sheets;
    std::size_t at = state.wb->active_sheet_index().value_or(0);
    while (direction > 0 ? at + 1 < sheets.size() : at > 0) {
        at = direction > 0 ? at + 1 : at - 1;
        if (sheets[at]->visibility == Visibility::Visible) {
            state.wb_switch_sheet(at);
            break;
        }
    }
    return nlohmann::json();
}

}  // namespace

CommandResult next_sheet(Session& session, const nlohmann::json&) { return step(session, 1); }
CommandResult previous_sheet(Session& session, const nlohmann::json&) { return step(session, -1); }

}  // namespace orlith_engine::cmd::sheet
