#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/button_form.h"
#include "orlith_ui/widgets/buttons.h"
#include "widgets/button_parts.h"

namespace orlith_ui::widgets {

namespace {

const gui::FontId FONT{"ui", 12.5f};

float face_width(std::string_view caption, bool arrow) {
    return (caption.empty() ? 24 : gui::TextLayout(FONT).size(caption, 0).x + 6 + 24) + (arrow ? 12 : 0);
}

// The caption the current form shows for a small button's label.
std::string_view caption_of(std::string_view label) {
    return button_form() == ButtonForm::Icon ? std::string_view() : detail::translated(label);
}

}  // namespace

float small_button_width(std::string_view label, bool arrow) { return face_width(caption_of(label), arrow); }

Response small_button(gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip,
                      bool arrow) {
    return detail::small_face(ui, icon, caption_of(label), label, tooltip, arrow);
}

Response detail::small_face(gui::Surface ui, icons::Icon icon, std::string_view caption, std::string_view label,
                            std::string_view tooltip, bool arrow) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const gui::Vec2 text_size = caption.empty() ? gui::Vec2{} : gui::TextLayout(FONT).size(caption, 0);
    const gui::Rect rect = reserve({face_width(caption, arrow), 23});
    Response response = sense(rect, button_id(static_cast<int>(icon), tooltip));
    paint_background(ui, response, 4);

    const float centre_y = (rect.min.y + rect.max.y) / 2;
    icons::paint(ui.painter, square({rect.min.x + 12, centre_y}, 16), icon, tokens.text);
    if (!caption.empty())
        ui.painter.text({.pos = {rect.min.x + 24, centre_y - text_size.y / 2},
                         .text = std::string(caption),
                         .font = FONT,
                         .color = tokens.text});
    if (arrow)
        icons::paint(ui.painter, square({rect.max.x - 7, centre_y + 1}, 10), icons::Icon::ChevronDown,
                     tokens.text_muted);
    detail::tooltip(ui.ctx, tooltip);
    detail::report(ui.ctx, response, a11y::Role::PushButton, label, tooltip);
    return response;
}

}  // namespace orlith_ui::widgets
