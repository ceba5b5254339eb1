#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "widgets/button_parts.h"

namespace orlith_ui::widgets {

namespace {
const gui::FontId FONT{"ui", 12.5f};
}  // namespace

float small_button_width(std::string_view label, bool arrow) {
    const std::string_view text = detail::translated(label);
    return (text.empty() ? 24 : gui::TextLayout(FONT).size(text, 0).x + 6 + 24) + (arrow ? 12 : 0);
}

Response small_button(gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip,
                      bool arrow) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const std::string_view text = detail::translated(label);
    const gui::Vec2 text_size = text.empty() ? gui::Vec2{} : gui::TextLayout(FONT).size(text, 0);
    const gui::Rect rect = detail::reserve({small_button_width(label, arrow), 23});
    Response response = detail::sense(rect, detail::button_id(static_cast<int>(icon), tooltip));
    detail::paint_background(ui, response, 4);

    const float centre_y = (rect.min.y + rect.max.y) / 2;
    icons::paint(ui.painter, detail::square({rect.min.x + 12, centre_y}, 16), icon, tokens.text);
    if (!text.empty())
        ui.painter.text({.pos = {rect.min.x + 24, centre_y - text_size.y / 2},
                         .text = std::string(text),
                         .font = FONT,
                         .color = tokens.text});
    if (arrow)
        icons::paint(ui.painter, detail::square({rect.max.x - 7, centre_y + 1}, 10), icons::Icon::ChevronDown,
                     tokens.text_muted);
    detail::tooltip(ui.ctx, tooltip);
    detail::report(ui.ctx, response, a11y::Role::PushButton, label, tooltip);
    return response;
}

}  // namespace orlith_ui::widgets
