#include <imgui.h>

#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/buttons.h"
#include "widgets/button_parts.h"

namespace orlith_ui::widgets {

namespace {

constexpr float SPLIT_BUTTON_WIDTH = 38, SPLIT_BUTTON_HEIGHT = 24, MAIN_WIDTH = 25;

}  // namespace

SplitResponse split_button(gui::Surface ui, icons::Icon icon, std::optional<gui::Rgba> color,
                           std::string_view tooltip) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    const gui::Rect rect = detail::reserve({SPLIT_BUTTON_WIDTH, SPLIT_BUTTON_HEIGHT});
    const float divide = rect.min.x + MAIN_WIDTH;

    ImGui::PushID(tooltip.data(), tooltip.data() + tooltip.size());
    Response main = detail::sense({rect.min, {divide, rect.max.y}}, ImGui::GetID("main"));
    detail::tooltip(ui.ctx, tooltip);
    detail::report(ui.ctx, main, a11y::Role::PushButton, {}, tooltip);
    const Response arrow = detail::sense({{divide, rect.min.y}, rect.max}, ImGui::GetID("arrow"));
    ImGui::PopID();

    if (main.hovered || arrow.hovered) {
        ui.painter.rect(rect, tokens.hover, std::nullopt, 1, detail::rounded(4));
        ui.painter.line({divide, rect.min.y + 3}, {divide, rect.max.y - 3}, tokens.separator);
    }
    icons::paint(ui.painter, detail::square({rect.min.x + 12.5f, rect.min.y + 10}, 16), icon, tokens.text);
    if (color) ui.painter.rect({{rect.min.x + 4, rect.min.y + 19}, {rect.min.x + 21, rect.min.y + 22}}, *color);
    icons::paint(ui.painter, detail::square(detail::centre({{divide, rect.min.y}, rect.max}), 10),
                 icons::Icon::ChevronDown, tokens.text_muted);
    return {main.clicked, arrow};
}

}  // namespace orlith_ui::widgets
