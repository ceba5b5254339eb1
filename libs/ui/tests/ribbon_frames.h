#pragma once

#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

#include "controller_fixture.h"
#include "imgui_context.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/ribbon/control_log.h"

// Whole controller frames in a headless toolkit, with the pointer given to both
// the toolkit and the frame's events as the host gives them, and the ribbon's
// controls logged by name.
class RibbonFrames : public Controller {
protected:
    using Event = orlith_ui::gui::Event;
    using PointerButton = orlith_ui::gui::PointerButton;

    RibbonFrames() : imgui_(ImGui::CreateContext()) {
        headless_io(ImVec2(1400, 800));
        build_font_atlas();
        ImGui::GetIO().KeyMap[ImGuiKey_Escape] = static_cast<int>(orlith_ui::gui::Key::Escape);
        frame();  // builds the fonts
        frame();
    }
    ~RibbonFrames() override { ImGui::DestroyContext(imgui_); }

    void frame(std::vector<Event> events = {}) {
        frame_drawing(std::move(events), [&] { app.ui(ctx); });
    }

    // A frame of one window in which `draw` runs, as the ribbon's body does.
    template <typename Draw>
    void window_frame(Draw draw, std::vector<Event> events = {}) {
        frame_drawing(std::move(events), [&] {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("surface", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
            painter = orlith_ui::gui::Painter({{0, 0}, {1400, 800}});
            draw(orlith_ui::gui::Surface{ctx, painter});
            ImGui::End();
        });
    }

    template <typename Draw>
    void frame_drawing(std::vector<Event> events, Draw draw) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        time_ += 1.0 / 60;
        for (bool& down : io.KeysDown) down = false;
        for (const Event& e : events) {
            if (const auto* b = std::get_if<orlith_ui::gui::event::Button>(&e)) {
                io.MousePos = ImVec2(b->x, b->y);
                io.MouseDown[static_cast<int>(b->button)] = b->pressed;
            } else if (const auto* k = std::get_if<orlith_ui::gui::event::KeyEvent>(&e)) {
                io.KeysDown[static_cast<int>(k->key)] = k->pressed;
            } else if (const auto* m = std::get_if<orlith_ui::gui::event::PointerMoved>(&e)) {
                io.MousePos = ImVec2(m->x, m->y);
            }
        }
        ctx.input.events = std::move(events);
        ctx.input.focused = true;  // as a window being typed into is
        ctx.input.time = time_;
        log.clear();
        ImGui::NewFrame();
        app.logic(ctx);
        draw();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    // A press and a release over two frames, at the centre of the named control.
    void click(std::string_view name, PointerButton button = PointerButton::Primary) {
        const auto* control = log.find(name);
        ASSERT_NE(control, nullptr) << name;
        const float x = (control->rect.min.x + control->rect.max.x) / 2;
        const float y = (control->rect.min.y + control->rect.max.y) / 2;
        click_at(x, y, button);
    }
    void click_at(float x, float y, PointerButton button = PointerButton::Primary) {
        using orlith_ui::gui::event::Button;
        frame({orlith_ui::gui::event::PointerMoved{x, y}, Button{x, y, button, true, {}}});
        frame({Button{x, y, button, false, {}}});
    }
    // A click on the named control of a window that `draw` fills.
    template <typename Draw>
    void click_in(std::string_view name, Draw draw) {
        window_frame(draw);
        const auto* control = log.find(name);
        ASSERT_NE(control, nullptr) << name;
        const float x = (control->rect.min.x + control->rect.max.x) / 2;
        const float y = (control->rect.min.y + control->rect.max.y) / 2;
        using orlith_ui::gui::event::Button;
        window_frame(draw, {orlith_ui::gui::event::PointerMoved{x, y}, Button{x, y, PointerButton::Primary, true, {}}});
        window_frame(draw, {Button{x, y, PointerButton::Primary, false, {}}});
    }
    // Records what views run and open, as (route, id, parameters).
    void watch_routes() {
        app.on_route = [this](std::string_view route, std::string_view id, const nlohmann::json& params) {
            routes.push_back({std::string(route), std::string(id), params});
        };
    }
    struct Route {
        std::string route, id;
        nlohmann::json params;
        bool operator==(const Route&) const = default;
    };
    std::vector<Route> routes;

    // Two clicks in quick succession.
    void double_click(std::string_view name) {
        click(name);
        click(name);
    }
    bool drawn(std::string_view name) const { return log.find(name) != nullptr; }
    // The texts of the badges drawn on the bottom edge of the named control.
    std::vector<std::string> badges_under(std::string_view control) const {
        const auto* logged = log.find(control);
        if (logged == nullptr) return {"(not drawn)"};
        const orlith_ui::gui::Rect r = logged->rect;
        std::vector<std::string> found;
        for (const auto& c : log.controls)
            if (c.name.starts_with("keytip ") && c.rect.min.x >= r.min.x && c.rect.min.x <= r.max.x &&
                c.rect.min.y == r.max.y)
                found.push_back(c.name.substr(7));
        return found;
    }

    orlith_ui::gui::Context ctx;
    orlith_ui::ribbon::ControlLog log;
    orlith_ui::gui::Painter painter{{{0, 0}, {1400, 800}}};

private:
    ImGuiContext* imgui_;
    double time_ = 1;
};
