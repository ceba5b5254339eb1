#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

// What a headless frame needs of the io: no ini file, and a display.
inline void headless_io(ImVec2 display) {
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.DisplaySize = display;
}

// Builds the font atlas, as a renderer does before its first frame.
inline void build_font_atlas() {
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    ImGui::GetIO().Fonts->GetTexDataAsAlpha8(&pixels, &width, &height);
}

// A headless ImGui context for a test: no window and no renderer.
class ImGuiTest : public ::testing::Test {
protected:
    ImGuiTest() : context_(ImGui::CreateContext()) {}
    ~ImGuiTest() override { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};
