#pragma once

#include <imgui.h>

#include <cmath>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/grid/show.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

// Grid frames of a controller, without a toolkit: input as the host gives it,
// the shapes kept for reading after the frame.
class GridFrame : public Controller {
protected:
    // The window holds the keyboard focus, as it does while someone works in it.
    GridFrame() { ctx.input.focused = true; }

    static constexpr orlith_ui::gui::Rect REGION{{0, 0}, {814, 600}};  // a 800-point grid and its strip

    // Inside a toolkit window when the test made a toolkit context, which the text fields need.
    void frame(orlith_ui::gui::Rect region = REGION) {
        painter = orlith_ui::gui::Painter(region);
        const bool toolkit = ImGui::GetCurrentContext() != nullptr;
        if (toolkit) {
            ImGui::GetIO().DeltaTime = 1.0f / 60;
            ImGui::NewFrame();
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("grid", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        }
        orlith_ui::grid::frame(app, ctx, region, painter);
        if (toolkit) {
            ImGui::End();
            ImGui::EndFrame();
        }
        ctx.memory.end_frame();
        ctx.input.events.clear();
        ctx.input.scroll_x = ctx.input.scroll_y = 0;
        ctx.input.zoom_factor = 1;
        ctx.input.modifiers = {};
        ctx.input.time += 1.0 / 60;
    }
    // Out of line: g++ 12 takes the inlined event variant's inactive members for uninitialized.
    void pointer_at(float x, float y);
    void button(float x, float y, bool down);
    void scroll_to(float x, float y) { *app.view_mut() = orlith_ui::SheetView{x, y}; }

    template <typename S>
    std::vector<S> shapes_of() const {
        std::vector<S> found;
        for (const auto& shape : painter.shapes())
            if (const auto* s = std::get_if<S>(&shape.kind)) found.push_back(*s);
        return found;
    }
    std::vector<orlith_ui::gui::shape::Text> texts(const std::string& text) const {
        std::vector<orlith_ui::gui::shape::Text> found;
        for (const auto& t : shapes_of<orlith_ui::gui::shape::Text>())
            if (t.text == text) found.push_back(t);
        return found;
    }

    orlith_ui::gui::Context ctx;
    orlith_ui::gui::Painter painter{REGION};
    orlith_ui::theme::Tokens tokens = orlith_ui::theme::Tokens::get(ctx);
};
