#pragma once

#include <functional>
#include <span>
#include <string_view>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/icons/icon.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

inline constexpr float SEP_WIDTH = 13;  // a group separator's width

// One group of a tab body: its English name, the icon of the one button it
// becomes when it lacks room, and what draws its controls.
struct Group {
    std::string_view name;
    icons::Icon icon;
    std::function<void(gui::Surface)> draw;
};

// Draws the groups left to right with a separator between two. Groups that do
// not fit the row take narrower forms (`choose_fits`): their big buttons drawn
// small, then their buttons as icons alone, then each one button with the
// group's name, whose click opens the group in a pop-up.
void draw_groups(SheetApp& app, gui::Surface ui, std::span<const Group> groups);

}  // namespace orlith_ui::ribbon
