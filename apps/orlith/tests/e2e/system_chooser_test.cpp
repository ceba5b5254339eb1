/*
 * Tests the file chooser that runs as a separate zenity process, using a shell script put in its
 * place. The script records its process id in "started", so a test can count launches and follow
 * the process, and its body decides whether the chooser hangs, fails or answers. Each test writes
 * the script before launching the program, because the program's PATH holds nothing but the
 * script's directory. A last test, unrelated to the chooser, compares window pixels to see that a
 * tooltip is drawn without further input.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "../temp_dir.h"
#include "agent.h"
#include "controlled.h"
#include "dialog_probe.h"
#include "display.h"
#include "launcher.h"
#include "orlith_test.h"
#include "services/spawn.h"
#include "shown.h"

using nlohmann::json;
using orlith_e2e::Agent;
namespace fs = std::filesystem;

namespace {

// Whether the process runs: a zombie no one reaped has ended.
bool running(pid_t pid) {
    // Once the process is gone and reaped the file cannot be opened, so the text stays empty and
    // the result is false.
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The state letter follows the command name, which stands in parentheses and may itself
    // contain one, so the last ")" is the one to look for. In "123 (sleep) S 1" the letter is two
    // characters after it.
    const auto state = text.rfind(')');
    return state != std::string::npos && state + 2 < text.size() && text[state + 2] != 'Z';
}

// A file that does not exist gives an empty list, which the callers read as "not started".
std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// orlith with a stand-in zenity alone on its PATH.
class OrlithSystemChooser : public orlith_e2e::OrlithTest {
protected:
    // Replaces the base SetUp without calling it, so nothing is launched here: a test must call
    // start() with its script first.
    void SetUp() override { ORLITH_E2E_NEEDS_DISPLAY(); }

    // A shell script of that body, which first adds its process id to "started".
    std::string stand_in(const std::string& body) const {
        // "$$" is the shell's own process id, and a body that uses exec keeps it, so the recorded
        // id then belongs to the program that replaced the shell. The line is appended, so a
        // second launch shows up as a second line.
        return "#!/bin/sh\necho $$ >> '" + started().string() + "'\n" + body;
    }

    void start(const std::string& script) {
        fs::create_directories(dir.path() / "bin");
        const fs::path zenity = dir.path() / "bin" / "zenity";
        std::ofstream(zenity) << script;
        chmod(zenity.c_str(), 0755);
        // With only this directory on the PATH, an installed zenity cannot be picked up instead.
        // It is also why the script bodies call sleep by its full path.
        OrlithTest::start({}, {}, {{"PATH", (dir.path() / "bin").string()}});
        // A fatal failure in the base start only leaves that function, so it has to be checked
        // before the grid is focused.
        if (HasFatalFailure()) return;
        focus_grid();
    }

    fs::path started() const { return dir.path() / "started"; }

    // The stand-in's process ids once it has started at least once (or after 5 s).
    std::vector<std::string> starts() {
        for (int i = 0; i < 250 && lines_of(started()).empty(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return lines_of(started());
    }

    // Lives as long as the test, not one launch: a test that starts the program more than once
    // must delete "started" in between, or the counts add up.
    TempDir dir;
};

TEST_F(OrlithSystemChooser, WhileZenityShowsTheWindowAnswersTakesNoInputAndClosingEndsIt) {
    // Because of exec, the recorded id is that of the sleep itself, so the check at the end
    // follows the process that really has to go away.
    start(stand_in("exec /bin/sleep 20\n"));
    agent->ask("ui.key", {{"key", "O"}, {"ctrl", true}, {"cmd", true}});
    const auto first = starts();
    ASSERT_EQ(first.size(), 1u) << "Ctrl+O starts zenity";

    const auto asked = std::chrono::steady_clock::now();
    const json answer = agent->ask("cell.get", {{"cell", "A1"}});
    EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(2)) << "the channel answers at once";
    EXPECT_EQ(answer["ok"], true) << answer;

    // Three kinds of input are tried while the chooser is open: typed text, a key and a command
    // that would open a second chooser. The checks below expect no dialog, still one launch and an
    // empty A1.
    agent->ask("ui.text", {{"text", "7"}});
    agent->ask("ui.key", {{"key", "Enter"}});
    agent->ask("command", {{"command", "ui.dialog"}, {"params", {{"name", "open"}}}});
    const json seen = agent->ask("ui.inspect")["result"];
    EXPECT_TRUE(seen["dialog"].is_null()) << "no second chooser: " << seen["dialog"];
    EXPECT_EQ(lines_of(started()).size(), 1u) << "one chooser at a time";
    EXPECT_TRUE(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"].is_null()) << "keys went nowhere";

    orlith_e2e::XSession x;
    const auto window = x.wait_window(orlith->process().pid(), std::chrono::seconds(5));
    ASSERT_TRUE(window);
    // The window is asked to close while the chooser still runs; the program must exit with 0 well
    // before the 20 second sleep would have ended by itself.
    x.send_delete(window->id);
    EXPECT_EQ(orlith->process().wait_exit(std::chrono::seconds(10)), 0);
    const pid_t zenity = std::stoi(first.front());
    // The chooser may end slightly after its parent, so it gets up to 100 waits of 20 ms, about 2
    // seconds.
    for (int i = 0; i < 100 && running(zenity); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(running(zenity)) << "the chooser goes with the window";
}

TEST_F(OrlithSystemChooser, AZenityThatFailsOrCannotRunOpensTheWindowsOwnChooser) {
    struct Case {
        const char* why;
        std::string script;
        std::size_t starts;
    };
    // The second script names an interpreter that does not exist, so its launch fails before any
    // line runs and no process id is recorded: hence 0 starts against 1 for the script that runs
    // and exits with 3.
    const Case cases[] = {
        {"exits with an error", stand_in("exit 3\n"), 1},
        {"cannot start", "#!/no/such/interpreter\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        start(c.script);
        agent->ask("ui.key", {{"key", "O"}, {"ctrl", true}, {"cmd", true}});
        EXPECT_FALSE(orlith_e2e::dialog_shown(*agent, "fileChooser").is_null());
        EXPECT_EQ(lines_of(started()).size(), c.starts);
        agent.reset();
        orlith.reset();
        // The next case launches into the same directory, so its count must begin from an empty
        // record.
        fs::remove(started());
    }
}

// Save As started for Book1; Book2 is active when the chooser answers. The file gets
// Book1's content and Book2 stays active; with Book1 closed meanwhile nothing is written
// and a message says why.
TEST_F(OrlithSystemChooser, ASaveAsActsOnTheWorkbookItWasStartedFor) {
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "Book1 closed meanwhile" : "Book2 active meanwhile");
        const fs::path go = dir.path() / "go", chosen = dir.path() / "chosen.json";
        fs::remove(go);
        fs::remove(chosen);
        start(stand_in("while [ ! -f '" + go.string() + "' ]; do /bin/sleep 0.05; done\necho '" + chosen.string() +
                       "'\n"));
        ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "first"}})["ok"], true);
        ASSERT_EQ(agent->ask("command", {{"command", "file.new"}})["ok"], true);
        agent->inspect_until([](const json& seen) { return seen["documents"].size() == 2; });
        ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "second"}})["ok"], true);
        ASSERT_EQ(agent->ask("command", {{"command", "window.activate"}, {"params", {{"index", 0}}}})["ok"], true);
        // Book1 has to be active before F12 is pressed, since the save belongs to the workbook
        // that is active at that moment.
        agent->inspect_until([](const json& seen) { return seen["activeDocument"] == 0; });

        // A real key press is used where xdotool is installed, otherwise one sent through the
        // channel.
        if (orlith::services::on_path("xdotool")) {
            ASSERT_EQ(std::system("xdotool key --delay 30 F12"), 0);
        } else {
            agent->ask("ui.key", {{"key", "F12"}});
        }
        ASSERT_EQ(starts().size(), 1u) << "F12 starts the chooser";
        if (closed) {
            // Book1 is the active workbook here, so this closes it; "force" is needed because its
            // edit was never saved.
            ASSERT_EQ(agent->ask("command", {{"command", "file.close"}, {"params", {{"force", true}}}})["ok"], true);
        } else {
            ASSERT_EQ(agent->ask("command", {{"command", "window.activate"}, {"params", {{"index", 1}}}})["ok"], true);
        }
        // Fits both cases: with both books open it waits for index 1 of 2, and after the close for
        // index 0 of 1. The state before the close, index 0 of 2, does not satisfy it.
        agent->inspect_until([](const json& seen) { return seen["activeDocument"] == (seen["documents"].size() - 1); });
        std::ofstream(go) << "";

        // With Book1 open the file must exist and document 0 must no longer be dirty, so the
        // content is not read before the save has finished. With Book1 closed, the message is the
        // sign that the answer was handled, and only then does the absence of the file mean
        // anything.
        const json after = agent->inspect_until([&](const json& seen) {
            return closed ? !seen["message"].is_null() : fs::exists(chosen) && seen["documents"][0]["dirty"] == false;
        });
        if (closed) {
            EXPECT_FALSE(after["message"].is_null()) << "no message says why nothing was written";
            EXPECT_FALSE(fs::exists(chosen)) << "a closed workbook's chooser wrote a file";
        } else {
            std::ifstream file(chosen);
            const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
            EXPECT_NE(text.find("first"), std::string::npos) << "the file has another workbook's content";
            EXPECT_EQ(text.find("second"), std::string::npos);
            EXPECT_EQ(after["activeDocument"], 1) << "the active workbook changed";
        }
        agent.reset();
        orlith.reset();
        fs::remove(started());
    }
}

class OrlithIdleDrawing : public orlith_e2e::OrlithStartedByTest {};

// A tooltip is measured on its first frame and drawn on the next: the window
// must draw that frame with no input after the pointer came to rest.
TEST_F(OrlithIdleDrawing, TheTooltipOfAButtonThePointerRestsOnIsDrawnWithoutFurtherInput) {
    ORLITH_E2E_NEEDS(orlith::services::on_path("xdotool"), "xdotool is not installed (scripts/setup)");
    ASSERT_NO_FATAL_FAILURE(start());
    orlith_e2e::focus_grid(*agent);

    // Bold sits in the Home tab's font group, under the font name: the middle of where its tooltip shows.
    std::vector<int> bold_xs;
    int y = 78;
    // The rows tried are 78, 85 and 92. A row is scanned to its end even after a hit, so the list
    // holds the button's whole width in steps of 3.
    for (; y <= 92 && bold_xs.empty(); y += 7)
        for (int x = 90; x <= 220; x += 3)
            if (orlith_e2e::tooltip_at(*agent, x, y).starts_with("Bold")) bold_xs.push_back(x);
    ASSERT_FALSE(bold_xs.empty()) << "no Bold button found";
    // The loop adds 7 once more after the row that found the button: a hit at 78 leaves y at 85,
    // and this brings it back to 78.
    y -= 7;
    const int x = (bold_xs.front() + bold_xs.back()) / 2;
    // The scan left a tooltip showing, so the pointer is moved away and the tooltip must be gone
    // before the pixels to compare against are taken.
    agent->ask("ui.move", {{"x", 600}, {"y", 400}});
    agent->inspect_until([](const json& seen) { return !seen["views"].contains("tooltip"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(200));

    orlith_e2e::XSession display;
    const auto window = display.wait_window(orlith->process().pid(), std::chrono::seconds(5));
    ASSERT_TRUE(window);
    // Where the tooltip shows: right of the pointer, clear of the button's own hover fill.
    const auto tip_area = [&] { return display.pixels(window->id, x + 16, y + 2, 120, 30); };
    const auto before = tip_area();
    ASSERT_FALSE(before.empty());
    const std::string move = "xdotool mousemove --window " + std::to_string(window->id) + " " + std::to_string(x) +
                             " " + std::to_string(y);
    ASSERT_EQ(std::system(move.c_str()), 0);
    // Nothing is asked over the channel during this wait, because a request could itself cause a
    // frame and hide a missing redraw.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const auto rested = tip_area();
    EXPECT_NE(rested, before) << "nothing drawn where the tooltip belongs";

    // This does send input, so it comes after the resting picture was taken. The same pixels
    // afterwards show that the tooltip had already been drawn in full.
    EXPECT_TRUE(orlith_e2e::tooltip_at(*agent, x, y).starts_with("Bold"));
    EXPECT_EQ(tip_area(), rested) << "input drew more than the pointer's rest had";
}

}  // namespace
