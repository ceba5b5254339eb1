/*
 * Builds a button out of steps that a widget calls in order: reserve takes the space, sense turns
 * it into an ImGui item and fills a Response, paint_background reads that Response, and tooltip
 * and report finish. The tooltip looks at the last ImGui item, so it must follow sense before
 * another item is added. The report may still set clicked, so the Response is final only after it.
 */
#include "widgets/button_parts.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <string>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/i18n/language.h"
#include "orlith_ui/theme/tokens.h"
#include "orlith_ui/widgets/shortcut_text.h"
#include "orlith_ui/widgets/tooltip_box.h"

namespace orlith_ui::widgets::detail {

std::string_view translated(std::string_view english) noexcept { return i18n::current().tr(english); }

gui::Rect reserve(gui::Vec2 size) {
    // The corner is read first because ItemSize moves the cursor past the rectangle.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::ItemSize(ImVec2(size.x, size.y));
    return {{at.x, at.y}, {at.x + size.x, at.y + size.y}};
}

Response sense(gui::Rect rect, std::uint32_t id) {
    const ImRect box(rect.min.x, rect.min.y, rect.max.x, rect.max.y);
    Response response{.rect = rect};
    if (!ImGui::ItemAdd(box, id)) return response;  // clipped away: nothing to sense
    // A double click is told on its second press, so that its release does not click again.
    response.clicked = ImGui::ButtonBehavior(box, id, &response.hovered, &response.held,
                                             ImGuiButtonFlags_PressedOnClickRelease |
                                                 ImGuiButtonFlags_PressedOnDoubleClick);
    // The second press sets clicked as well, so a caller that handles both flags sees them
    // together.
    response.double_clicked = response.clicked && ImGui::GetIO().MouseDoubleClicked[0];
    // ButtonBehavior is given no right-button flag and answers to the left button, so the right
    // release is tested here.
    response.secondary_clicked = response.hovered && ImGui::IsMouseReleased(ImGuiMouseButton_Right);
    return response;
}

std::uint32_t button_id(int icon, std::string_view tooltip) {
    // The icon number keeps buttons with equal tooltips apart; buttons alike in both need
    // different ids on the stack around them.
    ImGui::PushID(icon);
    const ImGuiID id = ImGui::GetID(tooltip.data(), tooltip.data() + tooltip.size());
    ImGui::PopID();
    return id;
}

void report(gui::Context& ctx, Response& response, a11y::Role role, std::string_view label, std::string_view tooltip,
            std::uint32_t states) {
    if (!ctx.a11y) return;
    std::string name(label.empty() ? a11y::tooltip_name(translated(tooltip)) : translated(label));
    std::ranges::replace(name, '\n', ' ');
    a11y::Node node{.role = role,
                    .states = states | (role == a11y::Role::ToggleButton ? a11y::Checkable : 0u),
                    .actions = a11y::Click,
                    .name = std::move(name),
                    .bounds = a11y::bounds(ctx, response.rect)};
    // A press from the tree is added to the response and never clears a mouse click.
    if (a11y::report(ctx, std::move(node), tooltip.empty() ? label : tooltip)) response.clicked = true;
}

void tooltip(gui::Context& ctx, std::string_view english) {
    if (english.empty() || !ImGui::IsItemHovered()) return;
    ctx.shown.tooltip = shortcut_text(translated(english));
    tooltip_box(ctx.shown.tooltip);
}

void paint_background(gui::Surface ui, const Response& response, float radius) {
    const theme::Tokens tokens = theme::Tokens::get(ui.ctx);
    if (response.held)
        ui.painter.rect(response.rect, tokens.pressed, std::nullopt, 1, rounded(radius));
    else if (response.hovered)
        ui.painter.rect(response.rect, tokens.hover, std::nullopt, 1, rounded(radius));
}

gui::Vec2 centre(gui::Rect rect) noexcept { return {(rect.min.x + rect.max.x) / 2, (rect.min.y + rect.max.y) / 2}; }

gui::Rect square(gui::Vec2 at, float side) noexcept {
    // Side 16 around (50, 30) gives (42, 22) to (58, 38).
    const float half = side / 2;
    return {{at.x - half, at.y - half}, {at.x + half, at.y + half}};
}

gui::Corners rounded(float radius) noexcept { return {radius, radius, radius, radius}; }

}  // namespace orlith_ui::widgets::detail
