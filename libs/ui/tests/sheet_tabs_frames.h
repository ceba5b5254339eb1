#pragma once

#include <imgui.h>

#include <string>
#include <tuple>
#include <vector>

#include "controller_fixture.h"
#include "imgui_context.h"
#include "orlith_ui/tabs/tabs.h"

// Frames of the window's bottom bars in a headless toolkit, the status bar and
// the sheet tab strip as the controller draws them, every command and dialog
// they start recorded.
class TabFrames : public Controller {
protected:
    using Route = std::tuple<std::string, std::string, nlohmann::json>;
    static constexpr float WIDTH = 1200, HEIGHT = 800;

    TabFrames() : imgui_(ImGui::CreateContext()) {
        headless_io(ImVec2(WIDTH, HEIGHT));
        ImGui::GetIO().MouseDoubleClickTime = 0;
        build_font_atlas();
        app.on_route = [this](std::string_view route, std::string_view id, const nlohmann::json& params) {
            routes.emplace_back(std::string(route), std::string(id), params);
        };
    }
    ~TabFrames() override { ImGui::DestroyContext(imgui_); }

    // Sheets named after the letters, the first one renamed.
    void sheets(std::string_view names) {
        auto& book = doc().wb.make_mut();
        book.sheet_mut(0)->name = std::string(1, names[0]);
        for (char c : names.substr(1)) book.sheets.emplace_back(orlith_model::sheet::Sheet::make(std::string(1, c)));
        doc().saved = doc().wb;
    }

    void frame(std::vector<orlith_ui::gui::Event> events = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        ctx.input.events = std::move(events);
        ctx.input.time += 1.0;  // frames a second apart: no accidental double clicks
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        ImGui::PopStyleVar();
        orlith_ui::gui::Rect remaining{{0, 0}, {io.DisplaySize.x, io.DisplaySize.y}};
        views(remaining);
        left = remaining;
        ImGui::End();
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    // The views under test, each taking its strip off `remaining`.
    virtual void views(orlith_ui::gui::Rect& remaining) {
        if (app.state.status_bar) orlith_ui::tabs::status_bar(app, ctx, remaining);
        orlith_ui::tabs::sheet_tabs(app, ctx, remaining);
    }

    // The last frame's item of that label on either bar or the task pane.
    const orlith_ui::dialogs::Item* item(std::string_view label, std::string_view role = "") const {
        for (const auto* items : {&app.tab_items, &app.status_items, &app.pane_items})
            for (const auto& it : *items)
                if (it.label == label && (role.empty() || it.role == role)) return &it;
        return nullptr;
    }
    std::vector<std::string> labels(std::string_view role) const {
        std::vector<std::string> found;
        for (const auto* items : {&app.tab_items, &app.status_items, &app.pane_items})
            for (const auto& it : *items)
                if (it.role == role) found.push_back(it.label);
        return found;
    }
    static orlith_ui::gui::Vec2 centre(const orlith_ui::dialogs::Item& it) {
        return {(it.rect.min.x + it.rect.max.x) / 2, (it.rect.min.y + it.rect.max.y) / 2};
    }

    orlith_ui::gui::event::Button button(orlith_ui::gui::Vec2 at, bool pressed,
                                         orlith_ui::gui::PointerButton which = orlith_ui::gui::PointerButton::Primary) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = ImVec2(at.x, at.y);
        io.MouseDown[which == orlith_ui::gui::PointerButton::Secondary ? 1 : 0] = pressed;
        return {at.x, at.y, which, pressed, {}};
    }

    // A press, a move to `to` and a release, each in its own frame.
    void press_move_release(orlith_ui::gui::Vec2 from, orlith_ui::gui::Vec2 to,
                            orlith_ui::gui::PointerButton which = orlith_ui::gui::PointerButton::Primary) {
        ImGui::GetIO().MousePos = ImVec2(from.x, from.y);
        frame({orlith_ui::gui::event::PointerMoved{from.x, from.y}});
        frame({button(from, true, which)});
        ImGui::GetIO().MousePos = ImVec2(to.x, to.y);
        frame({orlith_ui::gui::event::PointerMoved{to.x, to.y}});
        frame({button(to, false, which)});
        frame();
    }
    void click(std::string_view label, orlith_ui::gui::PointerButton which = orlith_ui::gui::PointerButton::Primary) {
        const auto* it = item(label);
        ASSERT_NE(it, nullptr) << label;
        press_move_release(centre(*it), centre(*it), which);
    }
    void double_click(std::string_view label) {
        const auto* it = item(label);
        ASSERT_NE(it, nullptr) << label;
        const auto at = centre(*it);
        ImGui::GetIO().MousePos = ImVec2(at.x, at.y);
        frame({orlith_ui::gui::event::PointerMoved{at.x, at.y}});
        // Both clicks in one frame, so they fall within the double-click time.
        frame({button(at, true), button(at, false), button(at, true), button(at, false)});
        frame();
    }
    void key(orlith_ui::gui::Key key, orlith_ui::gui::Modifiers modifiers = {}) {
        frame({orlith_ui::gui::event::KeyEvent{key, true, false, modifiers, {}},
               orlith_ui::gui::event::KeyEvent{key, false, false, modifiers, {}}});
    }

    std::vector<Route> of(std::string_view route) const {
        std::vector<Route> found;
        for (const auto& r : routes)
            if (std::get<0>(r) == route) found.push_back(r);
        return found;
    }
    std::vector<Route> commands() const { return of("run_command"); }
    static Route command(std::string id, nlohmann::json params) { return {"run_command", std::move(id), std::move(params)}; }

    orlith_ui::gui::Context ctx;
    std::vector<Route> routes;
    orlith_ui::gui::Rect left;  // what the strip left of the window

private:
    ImGuiContext* imgui_;
};
