/*
 * Drops the newest undo entry when its label equals the one before, so repeated actions leave one
 * entry.
 */
#include "orlith_ui/grid/coalesce_undo.h"

namespace orlith_ui::grid {

void coalesce_last_undo(orlith_engine::Session& session) {
    auto* doc = session.active_doc();
    if (doc == nullptr || doc->undo.size() < 2) return;
    const auto n = doc->undo.size();
    if (doc->undo[n - 1].label == doc->undo[n - 2].label) doc->undo.pop_back();
}

}  // namespace orlith_ui::grid
