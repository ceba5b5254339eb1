#pragma once

#include <filesystem>
#include <optional>

namespace orlith {

// The per-user folder of ui.json, prefs.json and logs/: "Plenara Zarara" in the
// XDG configuration folder ($XDG_CONFIG_HOME when absolute, else
// $HOME/.config). None without HOME.
std::optional<std::filesystem::path> config_dir();

}  // namespace orlith
