#pragma once

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"

namespace orlith_e2e {

// A key pressed and released through the window's input, with modifiers such as {"shift": true}.
inline void press_key(Agent& agent, const std::string& name, const nlohmann::json& mods = nlohmann::json::object()) {
    nlohmann::json params = mods;
    params["key"] = name;
    agent.ask("ui.key", params);
}

// Text typed through the window's input.
inline void type_text(Agent& agent, const std::string& typed) { agent.ask("ui.text", {{"text", typed}}); }

}  // namespace orlith_e2e
