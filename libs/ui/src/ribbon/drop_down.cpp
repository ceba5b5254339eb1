#include "ribbon/drop_down.h"

#include <string>

#include "orlith_ui/ribbon/control_log.h"

namespace orlith_ui::ribbon {

namespace {

constexpr float MAIN_PART_WIDTH = 25;  // of a split button

}  // namespace

void toggle_on_arrow(const char* id, const widgets::Response& arrow) {
    if (!arrow.clicked) return;
    ImGui::OpenPopup(id);
    ImGui::SetNextWindowPos(ImVec2(arrow.rect.min.x, arrow.rect.max.y), ImGuiCond_Appearing);
}

widgets::SplitResponse split(gui::Surface ui, icons::Icon icon, std::optional<gui::Rgba> swatch,
                             std::string_view tooltip, std::string_view name) {
    const widgets::SplitResponse r = widgets::split_button(ui, icon, swatch, tooltip);
    const gui::Rect arrow = r.second.rect;
    log_control(name, {{arrow.min.x - MAIN_PART_WIDTH, arrow.min.y}, {arrow.min.x, arrow.max.y}});
    log_control(std::string(name) + " arrow", arrow);
    return r;
}

}  // namespace orlith_ui::ribbon
