#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"
#include "widget_frames.h"

// The dialog window over a controller with one new workbook, frame by frame,
// with every command and opening the window asks for recorded.
class DialogWindow : public WidgetFrames {
protected:
    using Event = orlith_ui::gui::Event;

    DialogWindow() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        app.on_route = [this](std::string_view route, std::string_view id, const nlohmann::json& params) {
            routes.push_back(nlohmann::json::array({route, id, params}));
        };
    }

    static Event press(orlith_ui::gui::Key key) {
        return orlith_ui::gui::event::KeyEvent{.key = key, .pressed = true, .repeat = false, .modifiers = {},
                                               .physical = {}};
    }

    void dialog_frame(std::vector<Event> events = {}) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        ctx.input.events = std::move(events);
        ImGui::NewFrame();
        orlith_ui::dialogs::before_frame(app, ctx);
        orlith_ui::dialogs::show(app, ctx);
        ImGui::EndFrame();
        ctx.memory.end_frame();
    }

    // The first frame of a window sizes it; from the second on it stands still.
    void settle() {
        dialog_frame();
        dialog_frame();
    }

    // A press and release at the centre of the item of that label (and role, when
    // given), as the last frame drew it; `with_release` joins the release's frame.
    void click(std::string_view label, std::string_view role = {}, std::vector<Event> with_release = {}) {
        ASSERT_TRUE(app.dialog);
        const auto& items = app.dialog->items;
        const auto item = std::ranges::find_if(items, [&](const orlith_ui::dialogs::Item& i) {
            return i.label == label && (role.empty() || i.role == role);
        });
        ASSERT_NE(item, items.end()) << label;
        const float x = (item->rect.min.x + item->rect.max.x) / 2, y = (item->rect.min.y + item->rect.max.y) / 2;
        namespace event = orlith_ui::gui::event;
        pointer(x, y, true);
        dialog_frame({event::Button{x, y, orlith_ui::gui::PointerButton::Primary, true, {}}});
        pointer(x, y, false);
        const Event release = event::Button{x, y, orlith_ui::gui::PointerButton::Primary, false, {}};
        with_release.insert(with_release.begin(), release);
        dialog_frame(std::move(with_release));
    }

    // The labels of the items of that role, in drawing order.
    std::vector<std::string> labels(std::string_view role) const {
        std::vector<std::string> found;
        if (app.dialog)
            for (const auto& item : app.dialog->items)
                if (item.role == role) found.push_back(item.label);
        return found;
    }

    orlith_ui::SheetApp app;
    nlohmann::json routes = nlohmann::json::array();
};
