#pragma once

#include <filesystem>
#include <optional>

#include "orlith_engine/prefs.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/ui_state.h"

namespace orlith {

// The interface state and preferences as start-up reads them: the locale's
// language following the system theme, then ui.json and prefs.json from the
// folder when they read; a missing or malformed file keeps what was there.
void load_state_files(orlith_ui::UiState& state, orlith_engine::Prefs& prefs,
                      const std::optional<std::filesystem::path>& folder, orlith_ui::i18n::Language locale);

}  // namespace orlith
