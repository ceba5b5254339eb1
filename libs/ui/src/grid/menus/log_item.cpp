#include <imgui.h>

#include "orlith_ui/grid/menu_bodies.h"
#include "orlith_ui/ribbon/control_log.h"

namespace orlith_ui::grid::menu_body {

void log_item(std::string_view name) {
    const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
    ribbon::log_control(name, {{min.x, min.y}, {max.x, max.y}});
}

}  // namespace orlith_ui::grid::menu_body
