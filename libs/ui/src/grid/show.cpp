#include "orlith_ui/grid/show.h"

#include <imgui.h>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

// Cells are not drawn yet; the area is still recorded, since the toast stands on it.
void show(SheetApp& app, gui::Context&) {
    ImVec2 min = ImGui::GetCursorScreenPos();
    ImVec2 size = ImGui::GetContentRegionAvail();
    app.grid_rect = gui::Rect{{min.x, min.y}, {min.x + size.x, min.y + size.y}};
}

}  // namespace orlith_ui::grid
