#pragma once

#include <optional>
#include <string_view>
#include <utility>

#include "orlith_ui/gui/surface.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/widgets/response.h"

namespace orlith_ui::widgets {

// The interface's own buttons. Labels and tooltips are English and translated
// here; ids come from the window's id stack, the icon and the English tooltip,
// so two buttons of one window need different tooltips or icons.

// An icon over a label of one or more lines (split at line feeds), 72 high.
Response big_button(gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip,
                    bool arrow);

// An icon and an optional one-line label, 23 high.
Response small_button(gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip,
                      bool arrow);
// The width `small_button` takes, for laying out from the right.
float small_button_width(std::string_view label, bool arrow);

// Whether the main part was clicked, and the arrow part's response, under
// which the caller opens its menu.
using SplitResponse = std::pair<bool, Response>;

// A 38 × 24 button of a main part and a drop-down part; `color` is shown as a bar under the icon.
SplitResponse split_button(gui::Surface ui, icons::Icon icon, std::optional<gui::Rgba> color,
                           std::string_view tooltip);

// A 26 × 24 button showing `on`, which the caller owns.
Response toggle_button(gui::Surface ui, icons::Icon icon, bool on, std::string_view tooltip);

// An icon-only button of the caller's size and icon colour.
Response icon_button(gui::Surface ui, icons::Icon icon, gui::Rgba color, std::string_view tooltip, gui::Vec2 size);

}  // namespace orlith_ui::widgets
