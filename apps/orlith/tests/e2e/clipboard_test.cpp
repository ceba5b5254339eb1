// Copy and paste with real keys between the running application and xclip.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "controlled.h"
#include "display.h"
#include "services/spawn.h"

using namespace std::chrono_literals;
using nlohmann::json;
using orlith_e2e::Agent;
using orlith_e2e::Controlled;

namespace {

std::string xclip_out(const std::string& target) {
    return orlith::services::output_of("xclip", {"-selection", "clipboard", "-o", "-t", target}).value_or("");
}

}  // namespace

TEST(OrlithClipboard, RealCopyAndPasteExchangeWithAnotherProgram) {
    ORLITH_E2E_NEEDS_DISPLAY();
    if (!orlith::services::on_path("xdotool") || !orlith::services::on_path("xclip"))
        GTEST_SKIP() << "xdotool or xclip is not installed (scripts/setup)";
    Controlled orlith;
    ASSERT_TRUE(orlith.listening()) << orlith.process().stderr_text();
    auto client = orlith.client();
    ASSERT_TRUE(client);
    Agent agent(std::move(*client));
    agent.ask("ui.focus");
    ASSERT_TRUE(agent.inspect_until([](const json& seen) { return seen["grid"].is_array(); })["grid"].is_array());
    const json set = agent.ask(
        "command", {{"command", "range.setValues"}, {"params", {{"range", "A1:B2"}, {"values", {{1, 2}, {3, 4}}}}}});
    ASSERT_EQ(set["ok"], true) << set;
    ASSERT_EQ(agent.ask("ui.cell.drag", {{"from", "A1"}, {"to", "B2"}})["ok"], true);
    agent.selection_sum_until(10.0);

    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+c"), 0);
    std::string html;
    for (int i = 0; i < 250 && html.find("<table") == std::string::npos; ++i) {
        std::this_thread::sleep_for(20ms);
        html = xclip_out("text/html");
    }
    EXPECT_TRUE(html.starts_with("<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
                                 "charset=utf-8\"></head><body>"))
        << html;
    EXPECT_NE(html.find("<table"), std::string::npos) << html;
    EXPECT_TRUE(html.ends_with("</body></html>")) << html;
    EXPECT_EQ(xclip_out("UTF8_STRING"), "1\t2\n3\t4\n");

    const auto file = std::filesystem::temp_directory_path() / ("orlith_paste_" + std::to_string(getpid()));
    std::ofstream(file) << "x\ty";
    const auto started = orlith::services::start_program(
        "xclip", {"-selection", "clipboard", "-t", "UTF8_STRING", "-i", file.string()});
    ASSERT_TRUE(started);
    EXPECT_EQ(orlith::services::wait_for_exit(started.value()), 0);
    std::filesystem::remove(file);
    ASSERT_EQ(agent.ask("ui.cell.click", {{"cell", "D1"}})["ok"], true);
    agent.active_cell_until("D1");
    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+v"), 0);
    EXPECT_EQ(agent.value_until("E1", "y"), "y");
    EXPECT_EQ(agent.ask("cell.get", {{"cell", "D1"}})["result"]["value"], "x");
}
