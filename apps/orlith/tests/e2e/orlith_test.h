#pragma once

#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"

namespace orlith_e2e {

// Gives the window the keyboard and waits for the grid to show; the inspection that shows it.
inline nlohmann::json focus_grid(Agent& agent) {
    agent.ask("ui.focus");
    return agent.inspect_until([](const nlohmann::json& seen) { return seen["grid"].is_array(); });
}

// This test's PATH with that folder searched first, for stand-in programs.
inline std::string path_first(const std::filesystem::path& dir) {
    const char* path = std::getenv("PATH");
    return dir.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
}

// One running orlith for each test, driven over its control channel.
class OrlithTest : public ::testing::Test {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        start();
    }

    // Starts orlith (again) as Controlled takes its arguments and connects the agent.
    void start(const std::vector<std::string>& args = {}, const std::map<std::string, std::string>& home_files = {},
               const std::map<std::string, std::string>& env = {}) {
        agent.reset();
        orlith.emplace(args, home_files, env);
        ASSERT_TRUE(orlith->listening()) << orlith->process().stderr_text();
        auto client = orlith->client();
        ASSERT_TRUE(client);
        agent.emplace(std::move(*client));
    }

    // orlith ends here, before a derived fixture's bus or folders go.
    void TearDown() override {
        agent.reset();
        orlith.reset();
    }

    void focus_grid() { orlith_e2e::focus_grid(*agent); }

    std::optional<Controlled> orlith;
    std::optional<Agent> agent;
};

// For a test that prepares files or programs first and then starts orlith itself, with
// ASSERT_NO_FATAL_FAILURE(start(...)).
class OrlithStartedByTest : public OrlithTest {
protected:
    void SetUp() override { ORLITH_E2E_NEEDS_DISPLAY(); }
};

}  // namespace orlith_e2e
