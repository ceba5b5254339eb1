#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace orlith_engine::cmd {

// A command's public description against a session. The texts are the
// table's own, which lives as long as the process.
struct CommandInfo {
    std::string_view id;
    std::string_view label;
    std::span<const std::string_view> menu;
    std::optional<std::string_view> shortcut;
    std::string_view params;
    bool enabled = true;
    std::optional<std::string> disabled_reason;  // only when not enabled

    // {"disabled_reason"?, "enabled", "id", "label", "menu", "params", "shortcut"}.
    nlohmann::json serialize() const;
};

}  // namespace orlith_engine::cmd
