#pragma once

#include <chrono>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "agent.h"

namespace orlith_e2e {

// The pop-up menu of that name as "ui.inspect" reports it; null when it is not shown.
inline nlohmann::json menu_in(const nlohmann::json& seen, const std::string& name) {
    for (const auto& menu : seen["views"].value("menus", nlohmann::json::array()))
        if (menu["name"] == name) return menu;
    return nullptr;
}

// The menu once it stands still with its entries: a new menu measures itself on its first frame.
inline nlohmann::json settled_menu(Agent& agent, const std::string& name) {
    nlohmann::json last;
    return menu_in(agent.inspect_until([&](const nlohmann::json& seen) {
        const nlohmann::json menu = menu_in(seen, name);
        const bool still = !menu.is_null() && menu["rect"][2].get<double>() > 0 && menu["rect"] == last;
        last = menu.is_null() ? nlohmann::json() : menu["rect"];
        return still;
    }), name);
}

// The centre of an entry or rectangle [x, y, w, h], as "ui.click" takes it.
inline nlohmann::json centre_of_rect(const nlohmann::json& r) {
    return {{"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}};
}

// The entry of that label in the menu; null when there is none.
inline nlohmann::json entry_of(const nlohmann::json& menu, const std::string& label) {
    if (menu.is_null()) return nullptr;
    for (const auto& entry : menu["items"])
        if (entry["label"] == label) return entry;
    return nullptr;
}

// The tooltip shown once the pointer rests at (x, y); empty when none shows. Each request
// lets a frame run; the first two answers may still tell of the frames before the move.
inline std::string tooltip_at(Agent& agent, double x, double y) {
    agent.ask("ui.move", {{"x", x}, {"y", y}});
    for (int i = 0; i < 6; ++i) {
        const nlohmann::json seen = agent.ask("ui.inspect")["result"];
        if (i >= 2 && seen["views"].contains("tooltip")) return seen["views"]["tooltip"].get<std::string>();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

// The x of the title bar's button of that tooltip, found by resting the pointer along the
// bar's left half; a negative number when there is none.
inline double title_bar_button(Agent& agent, const std::string& tooltip, double window_width) {
    constexpr double BAR_Y = 14;
    for (double x = 70; x < window_width / 2; x += 8)
        if (tooltip_at(agent, x, BAR_Y) == tooltip) return x;
    return -1;
}

}  // namespace orlith_e2e
