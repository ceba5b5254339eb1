#pragma once

#include <imgui.h>

#include <string>
#include <vector>

#include "imgui_context.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/surface.h"

// Headless frames for widget tests: one full-screen window per frame, the
// pointer and keys given as the host would give them, the painter's shapes
// kept for reading after the frame.
class WidgetFrames : public ImGuiTest {
protected:
    using Key = orlith_ui::gui::Key;

    WidgetFrames() {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.DisplaySize = ImVec2(800, 600);
        io.MouseDoubleClickTime = 0;  // frames come 1/60 s apart: every second click would be a double click
        io.Fonts->AddFontDefault();
        unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        const auto map = [&](ImGuiKey imgui_key, Key key) { io.KeyMap[imgui_key] = static_cast<int>(key); };
        map(ImGuiKey_LeftArrow, Key::Left);
        map(ImGuiKey_RightArrow, Key::Right);
        map(ImGuiKey_UpArrow, Key::Up);
        map(ImGuiKey_DownArrow, Key::Down);
        map(ImGuiKey_Enter, Key::Enter);
        map(ImGuiKey_Escape, Key::Escape);
        map(ImGuiKey_Tab, Key::Tab);
        map(ImGuiKey_Backspace, Key::Backspace);
        map(ImGuiKey_End, Key::End);
        ctx.input.focused = true;
    }

    // The pointer's place and primary button for the next frames.
    void pointer(float x, float y, bool down = false) {
        ImGui::GetIO().MousePos = ImVec2(x, y);
        ImGui::GetIO().MouseDown[0] = down;
    }

    // One frame whose keys in `presses` go down (and come up in the next
    // frame), with `typed` as text input; `draw` runs inside the window.
    template <typename Draw>
    void frame(Draw draw, const std::vector<Key>& presses = {}, const char* typed = nullptr) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        for (bool& down : io.KeysDown) down = false;
        ctx.input.events.clear();
        for (Key key : presses) {
            io.KeysDown[static_cast<int>(key)] = true;
            ctx.input.events.emplace_back(orlith_ui::gui::event::KeyEvent{
                .key = key, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}});
        }
        if (typed) io.AddInputCharactersUTF8(typed);
        ImGui::NewFrame();
        painter = orlith_ui::gui::Painter({{0, 0}, {800, 600}});
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::Begin("surface", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        draw(orlith_ui::gui::Surface{ctx, painter});
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    // A press and release of the primary button at a point, over two frames.
    template <typename Draw>
    void click(float x, float y, Draw draw) {
        pointer(x, y, true);
        frame(draw);
        pointer(x, y, false);
        frame(draw);
    }

    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter{{{0, 0}, {800, 600}}};
};
