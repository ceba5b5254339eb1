#pragma once

#include <imgui.h>

#include <string>
#include <tuple>
#include <vector>

#include "controller_fixture.h"
#include "imgui_context.h"
#include "orlith_ui/backstage/backstage.h"

// File view frames in a headless toolkit: a root window as the controller
// draws it, the view alone in it, and every command and dialog it starts recorded.
class BackstageFrames : public Controller {
protected:
    using Page = orlith_ui::backstage::Page;
    using Route = std::tuple<std::string, std::string, nlohmann::json>;

    BackstageFrames() : imgui_(ImGui::CreateContext()) {
        headless_io(ImVec2(1200, 800));
        ImGui::GetIO().MouseDoubleClickTime = 0;
        build_font_atlas();
        app.on_route = [this](std::string_view route, std::string_view id, const nlohmann::json& params) {
            routes.emplace_back(std::string(route), std::string(id), params);
        };
    }
    ~BackstageFrames() override { ImGui::DestroyContext(imgui_); }

    void frame(std::vector<orlith_ui::gui::Event> events = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        ctx.input.events = std::move(events);
        ImGui::NewFrame();
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(io.DisplaySize);
        ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
        ImGui::Begin("orlith_window", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
        ImGui::PopStyleVar();
        orlith_ui::backstage::show(app, ctx);
        ImGui::End();
        ImGui::EndFrame();
    }

    // Opens the view on a page and draws it once, so its items are known.
    void open(Page page) {
        app.open_backstage(page);
        frame();
        frame();
    }

    // The last frame's item of that label, if the view is open and drew one.
    const orlith_ui::dialogs::Item* item(std::string_view label, std::string_view role = "") const {
        if (!app.backstage) return nullptr;
        for (const auto& it : app.backstage->items)
            if (it.label == label && (role.empty() || it.role == role)) return &it;
        return nullptr;
    }
    bool shows(std::string_view label) const { return item(label) != nullptr; }
    std::size_t count(std::string_view role, std::string_view label) const {
        std::size_t n = 0;
        for (const auto& it : app.backstage->items) n += it.role == role && it.label == label;
        return n;
    }

    // A primary click at the centre of the item, as the toolkit senses it.
    void click(std::string_view label, std::string_view role = "") {
        const auto* it = item(label, role);
        ASSERT_NE(it, nullptr) << label;
        const ImVec2 at((it->rect.min.x + it->rect.max.x) / 2, (it->rect.min.y + it->rect.max.y) / 2);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        io.MouseDown[0] = true;
        frame({orlith_ui::gui::event::Button{at.x, at.y, orlith_ui::gui::PointerButton::Primary, true, {}}});
        io.MouseDown[0] = false;
        frame({orlith_ui::gui::event::Button{at.x, at.y, orlith_ui::gui::PointerButton::Primary, false, {}}});
        frame();  // the items as the click left them
    }

    // A key pressed and released within one frame.
    void key(orlith_ui::gui::Key key, orlith_ui::gui::Modifiers modifiers = {}) {
        frame({orlith_ui::gui::event::KeyEvent{key, true, false, modifiers, {}},
               orlith_ui::gui::event::KeyEvent{key, false, false, modifiers, {}}});
    }

    // The labels of the items of a role, in drawing order.
    std::vector<std::string> labels(std::string_view role) const {
        std::vector<std::string> found;
        for (const auto& it : app.backstage->items)
            if (it.role == role) found.push_back(it.label);
        return found;
    }

    std::vector<Route> commands() const { return of("run_command"); }
    std::vector<Route> dialogs() const { return of("open_dialog"); }

    orlith_ui::gui::Context ctx;
    std::vector<Route> routes;

private:
    std::vector<Route> of(std::string_view kind) const {
        std::vector<Route> found;
        for (const auto& route : routes)
            if (std::get<0>(route) == kind) found.push_back(route);
        return found;
    }

    ImGuiContext* imgui_;
};
