/*
 * Turns a command's static spec into the CommandInfo a caller sees for one session, and that info
 * into JSON. The spec's enabled check decides both the flag and the reason for it.
 */
#include "orlith_engine/cmd/command_spec.h"

#include <nlohmann/json.hpp>

namespace orlith_engine::cmd {

CommandInfo CommandSpec::info(const Session& session) const {
    // An empty optional means the command can run; a string says why it can't.
    std::optional<std::string> reason = enabled(session);
    return CommandInfo{
        .id = id,
        .label = label,
        .menu = menu.levels(),
        .shortcut = shortcut,
        .params = params,
        .enabled = !reason,
        .disabled_reason = std::move(reason),
    };
}

nlohmann::json CommandInfo::serialize() const {
    nlohmann::json menu_texts = nlohmann::json::array();
    for (std::string_view level : menu) menu_texts.emplace_back(level);
    // A missing shortcut is written as null, while disabled_reason is left out altogether for an
    // enabled command.
    nlohmann::json out = {
        {"id", id},
        {"label", label},
        {"menu", std::move(menu_texts)},
        {"shortcut", shortcut ? nlohmann::json(*shortcut) : nlohmann::json(nullptr)},
        {"params", params},
        {"enabled", enabled},
    };
    if (disabled_reason) out["disabled_reason"] = *disabled_reason;
    return out;
}

}  // namespace orlith_engine::cmd
