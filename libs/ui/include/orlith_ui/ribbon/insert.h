#pragma once

#include <string_view>

namespace orlith_ui::ribbon {

// The Symbol menu's characters, in menu order; every interface language bakes them.
inline constexpr std::string_view SYMBOLS[] = {
    "€", "£", "¥", "©", "®", "™", "±", "≠", "≤", "≥", "÷", "×", "∞", "µ", "α",
    "β", "π", "Σ", "Ω", "°", "•", "…", "→", "←", "↑", "↓", "✓", "★", "½", "¼",
};

// The content width of the Icons and Symbol menus.
inline constexpr float INSERT_MENU_WIDTH = 260;

}  // namespace orlith_ui::ribbon
