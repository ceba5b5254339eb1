#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
namespace fs = std::filesystem;

namespace {

// A stand-in that writes its environment to "<dir>/<name>.env", then does `body`.
void write_program(const fs::path& dir, const std::string& name, const std::string& body) {
    const fs::path path = dir / name;
    std::ofstream(path) << "#!/bin/sh\nenv > '" << (dir / (name + ".env")).string() << "'\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

// The environment a stand-in recorded, once it has; empty after a few seconds.
std::string recorded_environment(const fs::path& dir, const std::string& name) {
    const fs::path file = dir / (name + ".env");
    for (int i = 0; i < 250; ++i) {
        std::ifstream in(file);
        std::string text(std::istreambuf_iterator<char>(in), {});
        if (text.find("PATH=") != std::string::npos) return text;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return {};
}

json command(Agent& agent, const std::string& id, const json& params = json::object()) {
    return agent.ask("command", {{"command", id}, {"params", params}});
}

class OrlithSpawnedEnvironment : public orlith_e2e::OrlithStartedByTest {};

// The token lets a program drive the window; a browser or a spooler tool has no business holding it.
TEST_F(OrlithSpawnedEnvironment, ProgramsTheWindowStartsNeverSeeTheControlToken) {
    const fs::path dir = fs::temp_directory_path() / ("orlith_e2e_spawned_env_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    write_program(dir, "xdg-open", "");
    write_program(dir, "lpstat", "[ \"$1\" = -e ] && exit 0\n"
                                 "printf 'system default destination: Office\\nprinter Office is idle.\\n'");
    write_program(dir, "lp", "cat > /dev/null; echo 'request id is Office-1 (0 file(s))'");
    const std::string token = "Spawned-Env-Token-7f3q9-k2Lm8xW4vZ";
    ASSERT_NO_FATAL_FAILURE(start({}, {}, {{"PATH", orlith_e2e::path_first(dir)}, {"ORLITH_CONTROL_TOKEN", token}}));

    EXPECT_EQ(command(*agent, "link.open", {{"url", "https://example.com/"}})["ok"], true);
    ASSERT_EQ(command(*agent, "ui.printSettings", {{"refresh", true}})["ok"], true);
    agent->ask_until("command", {{"command", "ui.printSettings"}, {"params", json::object()}},
                    [](const json& got) { return got.value("ready", false); });
    ASSERT_EQ(command(*agent, "ui.printSubmit")["ok"], true);
    agent->ask_until("command", {{"command", "ui.printSettings"}, {"params", json::object()}},
                    [](const json& got) { return got.value("status", "") == "submitted"; });

    for (const char* program : {"xdg-open", "lpstat", "lp"}) {
        SCOPED_TRACE(program);
        const std::string seen = recorded_environment(dir, program);
        ASSERT_FALSE(seen.empty()) << "the stand-in did not run";
        EXPECT_EQ(seen.find("ORLITH_CONTROL_TOKEN"), std::string::npos);
        EXPECT_EQ(seen.find(token), std::string::npos);
    }
    EXPECT_EQ(agent->ask("app.quit")["result"], nullptr);
    fs::remove_all(dir);
}

}  // namespace
