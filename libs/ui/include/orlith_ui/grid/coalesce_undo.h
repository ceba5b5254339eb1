#pragma once

#include "orlith_engine/session.h"

namespace orlith_ui::grid {

// Merges the active document's last two undo entries when their labels are equal, keeping the
// older one, which holds the state before both steps: a live drag or glide that runs one command
// per frame leaves one undo step.
void coalesce_last_undo(orlith_engine::Session& session);

}  // namespace orlith_ui::grid
