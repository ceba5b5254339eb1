#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orlith::native_menu {

// One row of a menu: the label "-" is a separator, the identifier "view.theme"
// the theme submenu; an empty accelerator is none.
struct Entry {
    std::string_view label;
    std::string_view id;
    std::string_view accelerator;
};

struct Menu {
    std::string_view title;
    std::span<const Entry> entries;
};

inline constexpr std::string_view SEPARATOR = "-";
inline constexpr std::string_view THEME_SUBMENU = "view.theme";
inline constexpr std::string_view THEME_MODES[] = {"system", "light", "dark"};
inline constexpr std::string_view THEME_LABELS[] = {"System", "Light", "Dark"};
inline constexpr std::string_view APP_MENU = "Plenara Zarara";
inline constexpr Entry ABOUT = {"About Plenara Zarara", "dialog:about", ""};

// File to Window, in the menu bar's order; Help follows from `help_menu`.
std::span<const Menu> menus();

// A Help row: its label is built from the site's host name, and a link to an
// address not yet known is listed but disabled.
struct HelpEntry {
    std::string label;
    std::string id;
    bool enabled = true;
};

inline constexpr std::string_view HELP_MENU = "Help";
inline constexpr std::string_view WINDOW_MENU = "Window";

std::vector<HelpEntry> help_menu(std::string_view site, std::string_view support);

}  // namespace orlith::native_menu
