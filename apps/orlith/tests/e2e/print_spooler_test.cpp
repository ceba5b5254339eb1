/*
 * Checks that quitting does not cut off a print job still being handed to lp. Shell scripts stand
 * in for the print commands, and a gate file in the test's own directory decides when lp finishes.
 * The order matters: find the printer, submit, quit while lp is blocked, open the gate, then quit
 * again.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
using namespace std::chrono_literals;

namespace {

void write_program(const std::filesystem::path& path, const std::string& body) {
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before it becomes executable.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    chmod(path.c_str(), 0755);
}

json command(Agent& agent, const std::string& id, const json& params = json::object()) {
    return agent.ask("command", {{"command", id}, {"params", params}});
}

class OrlithPrintSpooler : public orlith_e2e::OrlithStartedByTest {};

// Made lpstat and lp come first on PATH; lp holds the job until the test opens its gate.
TEST_F(OrlithPrintSpooler, QuitWaitsForTheJobBeingHandedOver) {
    // The process id keeps simultaneous runs apart; a directory left under the same id is removed
    // first.
    const auto dir = std::filesystem::temp_directory_path() / ("orlith_e2e_spooler_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const auto gate = dir / "gate";
    // A call with -e succeeds and prints nothing, while any other call reports Office as the idle
    // default printer.
    write_program(dir / "lpstat", "[ \"$1\" = -e ] && exit 0\n"
                                  "printf 'system default destination: Office\\nprinter Office is idle.\\n'");
    write_program(dir / "lp", "while [ ! -e '" + gate.string() + "' ]; do sleep 0.05; done\n"
                              "cat > /dev/null; echo 'request id is Office-7 (0 file(s))'");
    ASSERT_NO_FATAL_FAILURE(start({}, {}, {{"PATH", orlith_e2e::path_first(dir)}}));

    const auto ready = [&] {
        return agent->ask_until("command", {{"command", "ui.printSettings"}, {"params", json::object()}},
                               [](const json& got) { return got.value("ready", false); });
    };
    // The first discovery starts with the print page.
    ASSERT_EQ(command(*agent, "ui.printSettings", {{"refresh", true}})["ok"], true);
    ASSERT_EQ(ready()["printer"], "Office");

    const json submitted = command(*agent, "ui.printSubmit");
    ASSERT_EQ(submitted["ok"], true) << submitted.dump();
    EXPECT_EQ(submitted["result"]["pending"], true);
    EXPECT_GT(submitted["result"]["bytes"].get<int>(), 0);

    EXPECT_EQ(agent->ask("app.quit")["result"], nullptr);
    // The gate is still missing, so lp is looping and the process must outlive these 700 ms.
    EXPECT_FALSE(orlith->process().wait_exit(700ms).has_value());

    // The script tests for the file's existence alone; what is written into it does not matter.
    std::ofstream(gate).put('\n');
    const json done = agent->ask_until("command", {{"command", "ui.printSettings"}, {"params", json::object()}},
                                      [](const json& got) { return got.value("status", "") == "submitted"; });
    // The script also prints "(0 file(s))" after the id, which the status detail leaves out.
    EXPECT_EQ(done["detail"], "request id is Office-7");

    EXPECT_EQ(agent->ask("app.quit")["result"], nullptr);
    EXPECT_EQ(orlith->process().wait_exit(20s), 0);
    std::filesystem::remove_all(dir);
}

}  // namespace
