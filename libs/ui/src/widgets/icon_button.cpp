/*
 * Draws a button with an icon 16 wide centred in a rectangle of the given size. Its Response is
 * reported last, because the report may add a click from the accessibility tree.
 */
#include "orlith_ui/widgets/buttons.h"
#include "widgets/button_parts.h"

namespace orlith_ui::widgets {

Response icon_button(gui::Surface ui, icons::Icon icon, gui::Rgba color, std::string_view tooltip, gui::Vec2 size) {
    const gui::Rect rect = detail::reserve(size);
    Response response = detail::sense(rect, detail::button_id(static_cast<int>(icon), tooltip));
    detail::paint_background(ui, response, 4);
    icons::paint(ui.painter, detail::square(detail::centre(rect), 16), icon,
                 color);
    detail::tooltip(ui.ctx, tooltip);
    detail::report(ui.ctx, response, a11y::Role::PushButton, {}, tooltip);
    return response;
}

}  // namespace orlith_ui::widgets
