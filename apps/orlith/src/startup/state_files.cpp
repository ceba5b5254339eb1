#include "startup/state_files.h"

#include <fstream>
#include <sstream>
#include <string>

#include "orlith_core/json/record.h"
#include "orlith_engine/prefs_json.h"
#include "orlith_ui/ui_state_json.h"

namespace orlith {
namespace {

std::optional<std::string> read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(text).str();
}

}  // namespace

void load_state_files(orlith_ui::UiState& state, orlith_engine::Prefs& prefs,
                      const std::optional<std::filesystem::path>& folder, orlith_ui::i18n::Language locale) {
    state.language = locale;
    state.system_theme = true;
    if (!folder) return;
    if (const auto text = read_text(*folder / "ui.json")) {
        if (auto file = orlith_ui::read_ui_state(*text)) {
            state = std::move(file.value().state);
            state.language = file.value().named_language.value_or(locale);
        }
    }
    if (const auto text = read_text(*folder / "prefs.json")) {
        if (auto read = orlith_core::json::from_text<orlith_engine::Prefs>(*text)) prefs = std::move(read.value());
    }
}

}  // namespace orlith
