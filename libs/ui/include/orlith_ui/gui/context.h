#pragma once

#include <memory>
#include <optional>

#include "orlith_ui/gui/style.h"

namespace orlith_ui::gui {

enum class Theme { Light, Dark };
enum class ThemePreference { Light, Dark, System };

// The interface context. Used on the interface thread only, so nothing in it
// is locked.
struct Context {
    // Shared and never changed in place: a frame holding a style keeps it
    // whole while `theme::apply` installs new ones.
    std::shared_ptr<const Style> light_style = std::make_shared<const Style>(Style::defaults(false));
    std::shared_ptr<const Style> dark_style = std::make_shared<const Style>(Style::defaults(true));
    ThemePreference theme_preference = ThemePreference::System;
    std::optional<Theme> system_theme;  // GLFW reports none
    Theme fallback_theme = Theme::Dark;

    // The theme the preference selects: System takes the system theme, else the fallback.
    Theme active_theme() const noexcept;
    const Style& active_style() const noexcept;
};

}  // namespace orlith_ui::gui
