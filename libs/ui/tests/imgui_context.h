#pragma once

#include <gtest/gtest.h>
#include <imgui.h>

// A headless ImGui context for a test: no window and no renderer.
class ImGuiTest : public ::testing::Test {
protected:
    ImGuiTest() : context_(ImGui::CreateContext()) {}
    ~ImGuiTest() override { ImGui::DestroyContext(context_); }

private:
    ImGuiContext* context_;
};
