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
#include "orlith_test.h"
#include "services/spawn.h"

using namespace std::chrono_literals;
using nlohmann::json;

namespace {

// A failed xclip run gives an empty string, so a caller that polls simply tries again.
std::string xclip_out(const std::string& target) {
    return orlith::services::output_of("xclip", {"-selection", "clipboard", "-o", "-t", target}).value_or("");
}

// Another program owns the clipboard with `text`.
void xclip_in(const std::string& text) {
    // The process id keeps test processes running at the same time from sharing a file.
    const auto file = std::filesystem::temp_directory_path() / ("orlith_paste_" + std::to_string(getpid()));
    // The unnamed stream closes at the end of this statement, so the whole text is on disk before
    // xclip reads it.
    std::ofstream(file) << text;
    const auto started = orlith::services::start_program(
        "xclip", {"-selection", "clipboard", "-t", "UTF8_STRING", "-i", file.string()});
    ASSERT_TRUE(started);
    // xclip reads the file, then leaves a background copy of itself to serve the clipboard while
    // the first process exits. After this wait the file can go, though the text is still on offer.
    EXPECT_EQ(orlith::services::wait_for_exit(started.value()), 0);
    std::filesystem::remove(file);
}

class OrlithClipboard : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        // Checked before the base SetUp, so that a missing tool skips the test without starting
        // the program.
        ORLITH_E2E_NEEDS(orlith::services::on_path("xdotool") && orlith::services::on_path("xclip"),
                         "xdotool or xclip is not installed (scripts/setup)");
        OrlithTest::SetUp();
        // A skip or fatal failure in the base SetUp returns only from there; without this check
        // the lines below would go on without a usable window.
        if (IsSkipped() || HasFatalFailure()) return;
        focus_grid();
    }
};

}  // namespace

TEST_F(OrlithClipboard, RealCopyAndPasteExchangeWithAnotherProgram) {
    const json set = agent->ask(
        "command", {{"command", "range.setValues"}, {"params", {{"range", "A1:B2"}, {"values", {{1, 2}, {3, 4}}}}}});
    ASSERT_EQ(set["ok"], true) << set;
    ASSERT_EQ(agent->ask("ui.cell.drag", {{"from", "A1"}, {"to", "B2"}})["ok"], true);
    // 1 + 2 + 3 + 4: the sum shows that the drag has selected all four cells before the copy.
    agent->selection_sum_until(10.0);

    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+c"), 0);
    std::string html;
    // xdotool returns before the program has handled the keys, so the clipboard is polled: up to
    // 250 tries, each after 20 ms, about 5 s plus xclip's own time.
    for (int i = 0; i < 250 && html.find("<table") == std::string::npos; ++i) {
        std::this_thread::sleep_for(20ms);
        html = xclip_out("text/html");
    }
    EXPECT_TRUE(html.starts_with("<html><head><meta http-equiv=\"content-type\" content=\"text/html; "
                                 "charset=utf-8\"></head><body>"))
        << html;
    EXPECT_NE(html.find("<table"), std::string::npos) << html;
    EXPECT_TRUE(html.ends_with("</body></html>")) << html;
    // A tab parts the cells and a line feed ends each row, the last one included.
    EXPECT_EQ(xclip_out("UTF8_STRING"), "1\t2\n3\t4\n");

    xclip_in("x\ty");
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "D1"}})["ok"], true);
    agent->active_cell_until("D1");
    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+v"), 0);
    // The tab splits the text over D1 and E1. The wait is on E1, the later cell, and D1 is then
    // read once.
    EXPECT_EQ(agent->value_until("E1", "y"), "y");
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "D1"}})["result"]["value"], "x");
}

// B5:G8 copied with Ctrl+C and pasted at I5; then another program takes the clipboard.
// The copy ends there: nothing waits to be pasted (the status bar's Enter and Paste
// Special go with it), Ctrl+V pastes the other program's text, and Enter at N18 only moves.
TEST_F(OrlithClipboard, AnotherProgramTakingTheClipboardEndsOurCopy) {
    json rows = json::array();
    for (int r = 0; r < 4; ++r) rows.push_back({1, 2, 3, 4, 5, 6});
    ASSERT_EQ(agent->ask("command", {{"command", "range.setValues"}, {"params", {{"range", "B5:G8"}, {"values", rows}}}})
                  ["ok"],
              true);
    ASSERT_EQ(agent->ask("ui.cell.drag", {{"from", "B5"}, {"to", "G8"}})["ok"], true);
    // Four rows of 1 to 6 make 4 × 21 = 84.
    agent->selection_sum_until(84.0);
    // A copy waits to be pasted while Paste Special can run.
    const auto waiting = [](const json& commands) {
        // A list without the command counts as no copy waiting.
        for (const json& command : commands)
            if (command["id"] == "edit.pasteSpecial") return command["enabled"] == true;
        return false;
    };
    const json search = {{"search", "edit.pasteSpecial"}};
    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+c"), 0);
    // The last answer is tested again, so running out of time fails here instead of passing
    // unnoticed.
    ASSERT_TRUE(waiting(agent->ask_until("engine.commands", search, waiting))) << "no copy waits";
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "I5"}})["ok"], true);
    agent->active_cell_until("I5");
    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+v"), 0);
    // Four rows by six columns from I5 end at N8, which takes the 6 from G8.
    EXPECT_EQ(agent->value_until("N8", 6), 6);

    xclip_in("other");
    EXPECT_FALSE(waiting(agent->ask_until("engine.commands", search, [&](const json& now) { return !waiting(now); })))
        << "our copy still waits to be pasted";

    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "A12"}})["ok"], true);
    agent->active_cell_until("A12");
    ASSERT_EQ(std::system("xdotool key --delay 30 ctrl+v"), 0);
    EXPECT_EQ(agent->value_until("A12", "other"), "other");
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "N18"}})["ok"], true);
    agent->active_cell_until("N18");
    ASSERT_EQ(std::system("xdotool key --delay 30 Return"), 0);
    // Waiting for the move shows that Enter has been handled; only then do the empty cells below
    // prove anything.
    agent->active_cell_until("N19");
    EXPECT_TRUE(agent->ask("cell.get", {{"cell", "N18"}})["result"]["value"].is_null()) << "Enter pasted the old copy";
    // The old block pasted at N18 would reach S21, so both of its corners are checked.
    EXPECT_TRUE(agent->ask("cell.get", {{"cell", "S21"}})["result"]["value"].is_null());
}
