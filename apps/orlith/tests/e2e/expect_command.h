#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"

namespace orlith_e2e {

// A command that the interface ran, whether or not the engine has it yet: a
// registered command leaves (id, params) last in the journal; another shows
// the engine's message.
inline void expect_command(Agent& agent, const std::string& id, const nlohmann::json& params) {
    using nlohmann::json;
    const json listed = agent.ask("engine.commands")["result"];
    const bool registered =
        std::ranges::any_of(listed, [&](const json& command) { return command.value("id", "") == id; });
    if (registered) {
        const json entry = {{"command", id}, {"params", params}};
        const json journal = agent.ask_until("engine.journal", json::object(), [&](const json& seen) {
            return seen.is_array() && !seen.empty() && seen.back() == entry;
        });
        ASSERT_TRUE(journal.is_array() && !journal.empty()) << journal;
        EXPECT_EQ(journal.back(), entry);
    } else {
        const json seen = agent.inspect_until([](const json& now) { return !now["message"].is_null(); });
        EXPECT_EQ(seen["message"]["text"], "unknown command `" + id + "`") << seen["message"];
    }
}

}  // namespace orlith_e2e
