#pragma once

#include <imgui.h>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/surface.h"

// A frame of one window in which `draw` runs with a painter, as a ribbon body does.
template <typename Draw>
void body_frame(orlith_ui::gui::Context& ctx, Draw draw) {
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(1600, 1000));
    ImGui::Begin("window", nullptr, ImGuiWindowFlags_NoDecoration);
    orlith_ui::gui::Painter painter({{0, 0}, {1600, 1000}});
    draw(orlith_ui::gui::Surface{ctx, painter});
    orlith_ui::gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    ImGui::End();
    ImGui::EndFrame();
    ctx.memory.end_frame();
}
