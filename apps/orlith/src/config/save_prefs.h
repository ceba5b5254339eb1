#pragma once

#include "orlith_engine/prefs.h"
#include "orlith_ui/ui_state.h"

namespace orlith {

// The environment variable that keeps the state files and the log file away.
inline constexpr const char* NO_PREFS_VARIABLE = "ORLITH_NO_PREFS";

// Writes ui.json and prefs.json into the configuration folder, creating it.
// Nothing is written under NO_PREFS_VARIABLE or without a folder; failures are silent.
void save_prefs(const orlith_ui::UiState& state, const orlith_engine::Prefs& prefs);

}  // namespace orlith
