#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "agent.h"

namespace orlith_e2e {

// The centre of the dialog's item of that label, as "ui.click" takes it; null when there is none.
inline nlohmann::json centre_of(const nlohmann::json& dialog, const std::string& label) {
    for (const auto& item : dialog["items"])
        if (item["label"] == label) {
            const nlohmann::json& r = item["rect"];
            return {{"x", r[0].get<double>() + r[2].get<double>() / 2},
                    {"y", r[1].get<double>() + r[3].get<double>() / 2}};
        }
    return nullptr;
}

// Whether the dialog has an item of that label.
inline bool shows(const nlohmann::json& dialog, std::string_view label) {
    for (const auto& item : dialog["items"])
        if (item["label"] == label) return true;
    return false;
}

// The open dialog once two frames drew it alike: a window fits itself to new
// contents a frame after it draws them.
inline nlohmann::json settled_dialog(Agent& agent) {
    nlohmann::json last;
    return agent.inspect_until([&](const nlohmann::json& seen) {
        const nlohmann::json& dialog = seen["dialog"];
        const nlohmann::json drawn =
            dialog.is_null() ? nlohmann::json() : nlohmann::json::array({dialog["rect"], dialog["items"]});
        const bool still = !dialog.is_null() && !dialog["items"].empty() && drawn == last;
        last = drawn;
        return still;
    })["dialog"];
}

// The dialog of that name once it shows with its items.
inline nlohmann::json dialog_shown(Agent& agent, const std::string& name) {
    return agent.inspect_until([&](const nlohmann::json& seen) {
        return !seen["dialog"].is_null() && seen["dialog"]["name"] == name && !seen["dialog"]["items"].empty();
    })["dialog"];
}

// True once no dialog is open.
inline bool dialog_closed(Agent& agent) {
    return agent.inspect_until([](const nlohmann::json& seen) { return seen["dialog"].is_null(); })["dialog"].is_null();
}

}  // namespace orlith_e2e
