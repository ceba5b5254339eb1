#include "config/save_prefs.h"

#include <cstdlib>
#include <string>
#include <system_error>

#include "config/config_dir.h"
#include "orlith_core/file_sink.h"
#include "orlith_engine/prefs_json.h"
#include "orlith_ui/ui_state_json.h"

namespace orlith {
namespace {

// Written beside the old file and renamed over it, so a crash or a full disk
// keeps the old settings. Failures are silent.
void replace_file(const std::filesystem::path& path, std::string_view text) {
    orlith_core::ReplacingFileSink file(path);
    file.write(text);
    (void)file.commit();
}

}  // namespace

void save_prefs(const orlith_ui::UiState& state, const orlith_engine::Prefs& prefs) {
    if (std::getenv(NO_PREFS_VARIABLE) != nullptr) return;
    const auto folder = config_dir();
    if (!folder) return;
    std::error_code ignored;
    std::filesystem::create_directories(*folder, ignored);
    replace_file(*folder / "ui.json", orlith_ui::ui_state_text(state));
    std::string prefs_text;
    if (orlith_core::json::to_text(prefs, prefs_text)) replace_file(*folder / "prefs.json", prefs_text);
}

}  // namespace orlith
