/*
 * Draws a fixed 26 by 24 icon button for a state that the caller owns: the button shows and
 * reports `on` but never changes it, and the caller acts on the returned response.
 */
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "widgets/button_parts.h"

namespace orlith_ui::widgets {

Response toggle_button(gui::Surface ui, icons::Icon icon, bool on, std::string_view tooltip) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const gui::Rect rect = detail::reserve({26, 24});
    Response response = detail::sense(rect, detail::button_id(static_cast<int>(icon), tooltip));
    // On wins over hover, so a pressed button looks the same under the pointer.
    if (on) {
        ui.painter.rect(rect, tokens.pressed, std::nullopt, 1, detail::rounded(4));
        // The outline's stroke lies wholly inside the rectangle.
        const gui::Rect inner{{rect.min.x + 0.5f, rect.min.y + 0.5f}, {rect.max.x - 0.5f, rect.max.y - 0.5f}};
        // With half a unit taken off each side, this outline is 25 by 23.
        ui.painter.rect(inner, std::nullopt, tokens.separator, 1, detail::rounded(4));
    } else if (response.hovered) {
        ui.painter.rect(rect, tokens.hover, std::nullopt, 1, detail::rounded(4));
    }
    icons::paint(ui.painter, detail::square(detail::centre(rect), 16), icon,
                 tokens.text);
    detail::tooltip(ui.ctx, tooltip);
    detail::report(ui.ctx, response, a11y::Role::ToggleButton, {}, tooltip, on ? a11y::Checked : 0u);
    return response;
}

}  // namespace orlith_ui::widgets
