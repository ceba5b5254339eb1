/*
 * Draws a label as an underlined link in the accent colour and, on a click, queues its address in
 * the context's link_requests rather than opening it here. The id comes from the address, so two
 * links to the same one under one id stack share an id.
 */
#include "orlith_ui/widgets/hyperlink.h"

#include <imgui.h>

#include <algorithm>
#include <string>

#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::widgets {

Response hyperlink(gui::Surface ui, std::string_view label, std::string_view url) {
    const gui::FontId font{"ui", ImGui::GetFontSize()};
    const gui::Vec2 size = gui::TextLayout(font).size(label, 0);
    const std::string id = "link:" + std::string(url);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    Response response;
    // ImGui asserts on a button without size, so an empty label still gets a side of 1;
    // response.rect keeps the measured size.
    response.clicked = ImGui::InvisibleButton(id.c_str(), ImVec2(std::max(size.x, 1.0f), std::max(size.y, 1.0f)));
    response.hovered = ImGui::IsItemHovered();
    response.held = ImGui::IsItemActive();
    response.rect = {{at.x, at.y}, {at.x + size.x, at.y + size.y}};
    if (response.hovered) ui.ctx.cursor = gui::Cursor::PointingHand;
    const gui::Rgba color = theme::Tokens::get(ui.ctx).accent;
    ui.painter.text(gui::shape::Text{{at.x, at.y}, std::string(label), font, color});
    ui.painter.line({at.x, at.y + size.y}, {at.x + size.x, at.y + size.y}, color);
    if (response.clicked) ui.ctx.link_requests.emplace_back(url);
    return response;
}

}  // namespace orlith_ui::widgets
