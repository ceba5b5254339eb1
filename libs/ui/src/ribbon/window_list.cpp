/*
 * Asks the engine for its window list on each call and turns the windows that are not hidden into
 * menu items, noting each item's rectangle and running window.activate for a clicked one.
 */
#include "ribbon/window_list.h"

#include <imgui.h>

#include <string>

#include "orlith_engine/cmd/view.h"
#include "orlith_ui/gui/shown.h"
#include "orlith_ui/sheet_app.h"
#include "gui/last_item.h"

namespace orlith_ui::ribbon {

void window_list(SheetApp& app) {
    const auto windows = orlith_engine::cmd::view::switch_windows(app.session, nlohmann::json::object());
    if (!windows) return;
    for (const nlohmann::json& window : *windows) {
        if (window["hidden"] == true) continue;
        const std::string title = window["title"].get<std::string>();
        const bool active = window["active"] == true;
        // Two windows may share a title, so the index keeps their ImGui ids apart.
        ImGui::PushID(window["index"].get<int>());
        const bool clicked = ImGui::MenuItem(title.c_str(), nullptr, active);
        ImGui::PopID();
        gui::note_entry(title, gui::last_item_rect(), active);
        if (clicked) app.run_or_alert("window.activate", {{"index", window["index"]}});
    }
}

}  // namespace orlith_ui::ribbon
