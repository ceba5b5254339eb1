#include "orlith_ui/gui/style.h"

#include <cmath>

#include "orlith_core/num.h"

namespace orlith_ui::gui {

namespace {

ImGuiStyle imgui_defaults(bool dark) {
    ImGuiStyle style;
    if (dark)
        ImGui::StyleColorsDark(&style);
    else
        ImGui::StyleColorsLight(&style);
    return style;
}

// ImGui's straight float colour as premultiplied bytes.
Rgba premultiplied(const ImVec4& c) {
    auto byte = [](float v) { return orlith_core::num::saturating_cast<std::uint8_t>(std::round(v * 255.0f)); };
    return {byte(c.x * c.w), byte(c.y * c.w), byte(c.z * c.w), byte(c.w)};
}

Visuals visuals_of(const ImGuiStyle& s, bool dark) {
    auto color = [&](ImGuiCol c) { return premultiplied(s.Colors[c]); };
    Visuals v;
    v.dark = dark;
    v.text = {1.0f, color(ImGuiCol_Text)};
    v.idle_outline = {1.0f, color(ImGuiCol_Border)};
    v.idle_text = {1.0f, color(ImGuiCol_Text)};
    v.idle_bg = color(ImGuiCol_Button);
    v.hover_bg = color(ImGuiCol_ButtonHovered);
    v.pressed_bg = color(ImGuiCol_ButtonActive);
    v.selection_stroke = {1.0f, color(ImGuiCol_CheckMark)};
    v.selection_bg = color(ImGuiCol_TextSelectedBg);
    v.hyperlink = color(ImGuiCol_CheckMark);
    v.field_bg = color(ImGuiCol_FrameBg);
    v.window_radius = s.WindowRounding;
    v.menu_radius = s.PopupRounding;
    v.window_fill = color(ImGuiCol_PopupBg);
    v.panel_fill = color(ImGuiCol_WindowBg);
    return v;
}

}  // namespace

Visuals Visuals::defaults(bool dark) { return visuals_of(imgui_defaults(dark), dark); }

Style Style::defaults(bool dark) {
    Style style;
    style.imgui = imgui_defaults(dark);
    style.visuals = visuals_of(style.imgui, dark);
    return style;
}

}  // namespace orlith_ui::gui
