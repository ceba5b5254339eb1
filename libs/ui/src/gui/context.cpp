#include "orlith_ui/gui/context.h"

namespace orlith_ui::gui {

Theme Context::active_theme() const noexcept {
    switch (theme_preference) {
        case ThemePreference::Light: return Theme::Light;
        case ThemePreference::Dark: return Theme::Dark;
        case ThemePreference::System: break;
    }
    return system_theme.value_or(fallback_theme);
}

const Style& Context::active_style() const noexcept {
    return active_theme() == Theme::Dark ? *dark_style : *light_style;
}

void Context::send_viewport_cmd(const ViewportCommand& command) { viewport_commands.push_back(command); }

}  // namespace orlith_ui::gui
