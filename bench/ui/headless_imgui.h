#pragma once

#include <imgui.h>

#include <span>

#include "orlith_ui/gui/painter.h"

// An ImGui context with its font atlas built and no window, for the length of
// one benchmark: text measures and frames work as under a renderer.
class HeadlessImGui {
public:
    explicit HeadlessImGui(ImVec2 display = ImVec2(1600, 1000)) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = display;
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
    }
    ~HeadlessImGui() { ImGui::DestroyContext(context_); }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

private:
    ImGuiContext* context_;
};

// The shapes as a frame draws them, into `list` emptied first.
inline void emit_afresh(ImDrawList& list, std::span<const orlith_ui::gui::Shape> shapes) {
    list._ResetForNewFrame();
    list.PushClipRectFullScreen();
    list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    orlith_ui::gui::emit(shapes, list);
}
