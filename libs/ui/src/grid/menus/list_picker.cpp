#include <fmt/format.h>
#include <imgui.h>

#include <algorithm>

#include "orlith_ui/grid/menu_bodies.h"
#include "orlith_ui/sheet_app.h"
#include "orlith_ui/widgets/popup_menu.h"

namespace orlith_ui::grid {

float list_picker_width(gui::Rect cell_rect) noexcept { return std::max(cell_rect.width(), 100.0f); }

namespace menu_body {

namespace {

constexpr float PICKER_HEIGHT = 200;
constexpr float ROW_HEIGHT = 18;

}  // namespace

void list(SheetApp& app, gui::Context&, gui::Rect cell_rect, const std::vector<std::string>& items,
          orlith_core::addr::CellRef cell, bool& close) {
    const float width = list_picker_width(cell_rect);
    const float row = ROW_HEIGHT + ImGui::GetStyle().ItemSpacing.y;
    ImGui::BeginChild("values", {width, std::min(PICKER_HEIGHT, row * static_cast<float>(items.size()))});
    ImGuiListClipper clipper;
    clipper.Begin(static_cast<int>(items.size()), row);
    while (clipper.Step())
        for (int r = clipper.DisplayStart; r < clipper.DisplayEnd; ++r) {
            const std::string& value = items[static_cast<std::size_t>(r)];
            ImGui::PushID(r);
            // The value is drawn apart from the button: "##" in it must not be taken for an id.
            const bool clicked = widgets::menu_entry_button("##value", {width, ROW_HEIGHT});
            log_item(value);
            const ImVec2 text_at{ImGui::GetItemRectMin().x + ImGui::GetStyle().FramePadding.x,
                                 ImGui::GetItemRectMin().y + (ROW_HEIGHT - ImGui::GetTextLineHeight()) / 2};
            ImGui::GetWindowDrawList()->AddText(text_at, ImGui::GetColorU32(ImGuiCol_Text), value.data(),
                                                value.data() + value.size());
            ImGui::PopID();
            if (!clicked) continue;
            close = true;
            app.run_or_alert("cell.set", {{"cell", fmt::format("{}{}", orlith_core::addr::col_to_letters(cell.col),
                                                               cell.row + 1)},
                                          {"input", value}});
        }
    ImGui::EndChild();
}

}  // namespace menu_body

}  // namespace orlith_ui::grid
