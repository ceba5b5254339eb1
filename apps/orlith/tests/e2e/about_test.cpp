/*
 * Drives the About and Agent Control dialogs of a running program through its agent connection and
 * reads back what they show. Requests open a dialog, click or press a key, and the tests then poll
 * the inspected state, because input takes effect in later frames. Items are found by their exact
 * label.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::centre_of;
using orlith_e2e::settled_dialog;

namespace {

// The dialog's item of that label, or null.
json item_of(const json& dialog, const std::string& label) {
    // The first item with the label wins. The dialog must be an open one that has "items", since a
    // constant lookup does not add a missing key.
    for (const auto& item : dialog["items"])
        if (item["label"] == label) return item;
    return nullptr;
}

class OrlithAbout : public orlith_e2e::OrlithTest {};

TEST_F(OrlithAbout, ContributorsLayoutIsKeptAcrossOpenings) {
    EXPECT_EQ(agent->ask("ui.dialog", {{"name", "about"}, {"tab", "Contributors"}})["result"],
              json({{"dialog", "about"}}));
    json dialog = settled_dialog(*agent);
    EXPECT_EQ(dialog["tab"], "Contributors");
    EXPECT_EQ(dialog["title"], "About Plenara Zarara");
    ASSERT_FALSE(item_of(dialog, "0 contributors \u00B7 148 commits").is_null()) << dialog["items"];
    EXPECT_EQ(item_of(dialog, "Table")["on"], false);

    agent->ask("ui.click", centre_of(dialog, "Table"));
    // Waits for the click to take effect before Escape is sent, or the dialog could close with the
    // old layout still chosen.
    agent->inspect_until([](const json& seen) {
        return !seen["dialog"].is_null() && item_of(seen["dialog"], "Table")["on"] == true;
    });
    agent->ask("ui.key", {{"key", "Escape"}});
    const json closed = agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    ASSERT_TRUE(closed["dialog"].is_null());

    agent->ask("ui.dialog", {{"name", "about"}, {"tab", "Contributors"}});
    dialog = settled_dialog(*agent);
    EXPECT_EQ(item_of(dialog, "Table")["on"], true) << dialog["items"];
    EXPECT_EQ(item_of(dialog, "Grab bag")["on"], false);

    // Switches the tab of the open dialog. An item of the new tab is awaited, as the dialog is
    // already there and its presence would prove nothing.
    agent->ask("ui.dialog.set", {{"field", "tab"}, {"value", "Models"}});
    dialog = agent->inspect_until(
        [](const json& seen) { return !item_of(seen["dialog"], "% of all commits").is_null(); })["dialog"];
    EXPECT_EQ(dialog["tab"], "Models");
}

TEST_F(OrlithAbout, AgentControlCountsTheEngineCommands) {
    // The listing also holds the interface's own commands, marked "ui".
    const json listing = agent->ask("engine.commands");
    // Three entries with one marked "ui" would count as 2. A count of zero stops the test, since a
    // listing without engine commands leaves nothing to compare.
    std::size_t count = 0;
    for (const json& entry : listing["result"]) count += entry.contains("ui") ? 0 : 1;
    ASSERT_GT(count, 0u);
    agent->ask("ui.dialog", {{"name", "agents"}});
    const json dialog = settled_dialog(*agent);
    EXPECT_EQ(dialog["title"], "Agent Control");
    const std::string label =
        std::to_string(count) + " engine commands are available. See docs/mcp.md and docs/control-protocol.md.";
    EXPECT_FALSE(item_of(dialog, label).is_null()) << dialog["items"];
}

}  // namespace
