/*
 * Asks what a screen reader would ask about the running window and checks the answers against what
 * was done to it. The agent acts on the window and reads the document, while the probe reads the
 * accessibility tree over its private bus. The fixture starts the probe first, then the program
 * with that bus's address in its environment, and no test body runs unless the probe has found the
 * application. Where Bold is switched, the change goes in through one channel and is read back
 * through the other.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "atspi_probe.h"
#include "controlled.h"
#include "display.h"
#include "orlith_test.h"

using nlohmann::json;

namespace {

// A reply without the list counts as an empty list and gives false. `value` throws on anything but
// an object, so callers check `found` first.
bool listed(const json& found, const char* list, const std::string& item) {
    for (const auto& each : found.value(list, json::array())) {
        if (each == item) return true;
    }
    return false;
}

}  // namespace

// A screen reader's requests over the desktop's accessibility bus, on a
// private session bus with the accessibility registry.
class OrlithAtspi : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        ORLITH_E2E_NEEDS_DISPLAY();
        for (const char* needed : {"/usr/bin/dbus-run-session", "/usr/libexec/at-spi2-registryd", "/usr/bin/python3"}) {
            ORLITH_E2E_NEEDS(std::filesystem::exists(needed), needed << " is missing (Debian dbus, at-spi2-core)");
        }
        // Constructing the probe starts the bus and waits up to 30 s for its first line, so the
        // cheap checks for installed programs come before it.
        probe.emplace();
        ORLITH_E2E_NEEDS(probe->skip().empty(), probe->skip() << " (Debian python3-pyatspi)");
        // The bus address exists only once the probe has replied, and a process gets its
        // environment at its start, so the order is fixed. A fatal failure inside start() returns
        // only from start(); the wrapper ends SetUp too.
        ASSERT_NO_FATAL_FAILURE(start({}, {}, {{"DBUS_SESSION_BUS_ADDRESS", probe->bus()}}));
        const json application = probe->ask({{"ask", "application"}});
        ASSERT_EQ(application["found"], true) << application << orlith->process().stderr_text();
        EXPECT_EQ(application["role"], "application");
    }

    std::optional<orlith_e2e::AtspiProbe> probe;
};

TEST_F(OrlithAtspi, TheApplicationRegistersWithItsNameAndItsWindowIsActive) {
    // The fixture found it; the bus stays usable while the window runs.
    EXPECT_EQ(probe->ask({{"ask", "application"}})["found"], true);
    // Screen readers present the active window's contents.
    focus_grid();
    const json window = probe->ask({{"ask", "find"}, {"role", "frame"}, {"states", {"active"}}});
    // On failure the second question drops the state, which shows whether the frame is absent or
    // merely not active.
    EXPECT_EQ(window["found"], true) << probe->ask({{"ask", "find"}, {"role", "frame"}});
}

TEST_F(OrlithAtspi, TheRibbonReadsAsTabsAndButtons) {
    const json home = probe->ask({{"ask", "find"}, {"role", "page tab"}, {"name", "Home"}});
    ASSERT_EQ(home["found"], true) << home;
    EXPECT_TRUE(listed(home, "states", "selected")) << home;
    EXPECT_EQ(home["parent_role"], "page tab list");

    const json paste = probe->ask({{"ask", "find"}, {"role", "push button"}, {"name", "Paste"}});
    ASSERT_EQ(paste["found"], true) << paste;
    EXPECT_TRUE(listed(paste, "actions", "click")) << paste;

    const json bold = probe->ask({{"ask", "find"}, {"role", "toggle button"}, {"name", "Bold"}});
    ASSERT_EQ(bold["found"], true) << bold;
    EXPECT_FALSE(listed(bold, "states", "checked")) << bold;

    focus_grid();
    agent->ask("ui.key", {{"key", "B"}, {"ctrl", true}, {"cmd", true}});
    EXPECT_EQ(probe->ask({{"ask", "find"}, {"name", "Bold"}, {"states", {"checked"}}})["found"], true);
    agent->ask("ui.key", {{"key", "B"}, {"ctrl", true}, {"cmd", true}});
    EXPECT_EQ(probe->ask({{"ask", "find"}, {"name", "Bold"}, {"without", {"checked"}}})["found"], true);
}

TEST_F(OrlithAtspi, TheActiveCellIsFocusedAndBoldClicksThroughTheBus) {
    ASSERT_EQ(agent->ask("command", {{"command", "cell.set"}, {"params", {{"cell", "B2"}, {"input", "42"}}}})["ok"], true);
    focus_grid();
    // The arrow keys move from whichever cell is active, so the click on A1 must have landed
    // first: Down then gives A2, and Right gives B2.
    ASSERT_EQ(agent->ask("ui.cell.click", {{"cell", "A1"}})["ok"], true);
    agent->active_cell_until("A1");
    agent->ask("ui.key", {{"key", "Down"}});
    agent->ask("ui.key", {{"key", "Right"}});
    agent->active_cell_until("B2");

    // The accessible name joins address and value, which is why B2 was given 42 beforehand.
    const json focused = probe->ask({{"ask", "find"}, {"role", "table cell"}, {"states", {"focused"}}, {"name", "B2, 42"}});
    EXPECT_EQ(focused["found"], true) << probe->ask({{"ask", "find"}, {"states", {"focused"}}});

    const json clicked = probe->ask({{"ask", "do"}, {"name", "Bold"}, {"role", "toggle button"}, {"action", "click"}});
    EXPECT_EQ(clicked["done"], true) << clicked;
    const json bold = agent->ask_until("cell.get", {{"cell", "B2"}},
                                       [](const json& got) { return got["style"]["font"]["bold"] == true; });
    EXPECT_EQ(bold["style"]["font"]["bold"], true) << bold;
}

TEST_F(OrlithAtspi, TheFormatCellsDialogsFieldsHaveLabels) {
    ASSERT_EQ(agent->ask("ui.dialog", {{"name", "formatCells"}})["result"], json({{"dialog", "formatCells"}}));
    const json dialog = probe->ask({{"ask", "fields"}, {"role", "dialog"}, {"name", "Format Cells"}});
    ASSERT_EQ(dialog["found"], true) << dialog;
    // With no fields the loop below would check nothing and pass.
    ASSERT_FALSE(dialog["fields"].empty()) << dialog;
    for (const auto& field : dialog["fields"]) EXPECT_FALSE(field["name"].get<std::string>().empty()) << field;
}
