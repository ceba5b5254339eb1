#include "config/config_dir.h"

#include <cstdlib>

namespace orlith {

std::optional<std::filesystem::path> config_dir() {
    const char* home = std::getenv("HOME");
    if (home == nullptr) return std::nullopt;
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path base;
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute())
        base = xdg;
    else
        base = std::filesystem::path(home) / ".config";
    return base / "Plenara Zarara";
}

}  // namespace orlith
