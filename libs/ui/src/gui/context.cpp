/*
 * Settles which theme and style apply, queues viewport commands and creates the accessibility
 * exchange on first use.
 */
#include "orlith_ui/gui/context.h"

#include "orlith_ui/a11y/tree.h"

namespace orlith_ui::gui {

Theme Context::active_theme() const noexcept {
    switch (theme_preference) {
        case ThemePreference::Light: return Theme::Light;
        case ThemePreference::Dark: return Theme::Dark;
        case ThemePreference::System: break;
    }
    // The fallback applies only while no system theme is known.
    return system_theme.value_or(fallback_theme);
}

const Style& Context::active_style() const noexcept {
    return active_theme() == Theme::Dark ? *dark_style : *light_style;
}

// Later calls return the same exchange. Its wake callback holds a repaint handle and does not
// capture the context itself.
std::shared_ptr<a11y::Exchange> Context::a11y_exchange() {
    if (!a11y_shared) {
        a11y_shared = std::make_shared<a11y::Exchange>();
        a11y_shared->set_wake([handle = repaint_handle()] { handle.request_repaint(); });
    }
    return a11y_shared;
}

void Context::send_viewport_cmd(const ViewportCommand& command) { viewport_commands.push_back(command); }

}  // namespace orlith_ui::gui
