#pragma once

#include <algorithm>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/sheet_app.h"
#include "widget_frames.h"

inline orlith_ui::gui::Event press(orlith_ui::gui::Key key) {
    return orlith_ui::gui::event::KeyEvent{
        .key = key, .pressed = true, .repeat = false, .modifiers = {}, .physical = {}};
}

// The dialog window over a controller with one new workbook, frame by frame,
// with every command and opening the window asks for recorded.
class DialogWindow : public WidgetFrames {
protected:
    DialogWindow() : app(orlith_ui::SheetApp::make(orlith_engine::Session{}, orlith_ui::Services{})) {
        app.session.new_workbook();
        app.on_route = [this](std::string_view route, std::string_view id, const nlohmann::json& params) {
            routes.push_back(nlohmann::json::array({route, id, params}));
        };
    }

    void dialog_frame(std::vector<orlith_ui::gui::Event> events = {}) {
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

    // A press and release at the centre of the item of that label, as the last frame drew it.
    void click(std::string_view label) {
        ASSERT_TRUE(app.dialog);
        const auto& items = app.dialog->items;
        const auto item = std::ranges::find(items, label, &orlith_ui::dialogs::Item::label);
        ASSERT_NE(item, items.end()) << label;
        const float x = (item->rect.min.x + item->rect.max.x) / 2, y = (item->rect.min.y + item->rect.max.y) / 2;
        pointer(x, y, true);
        dialog_frame({orlith_ui::gui::event::Button{x, y, orlith_ui::gui::PointerButton::Primary, true, {}}});
        pointer(x, y, false);
        dialog_frame({orlith_ui::gui::event::Button{x, y, orlith_ui::gui::PointerButton::Primary, false, {}}});
    }

    std::uint16_t zoom() const {
        const auto* doc = app.session.active_doc();
        return doc->wb->sheet(*doc->wb->active_sheet_index())->zoom;
    }

    orlith_ui::SheetApp app;
    nlohmann::json routes = nlohmann::json::array();
};
