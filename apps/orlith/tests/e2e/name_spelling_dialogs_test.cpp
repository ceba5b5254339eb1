#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::centre_of;
using orlith_e2e::dialog_shown;
using orlith_e2e::settled_dialog;
using orlith_e2e::shows;

class OrlithNameSpellingDialogs : public orlith_e2e::OrlithTest {
protected:
    json shown_with(const std::string& kind, const std::string& label) {
        return agent->inspect_until([&](const json& seen) {
            return !seen["dialog"].is_null() && seen["dialog"]["name"] == kind && shows(seen["dialog"], label);
        })["dialog"];
    }
};

TEST_F(OrlithNameSpellingDialogs, NameManagerOpensDefineNameAndComesBackAfterIt) {
    agent->ask("ui.dialog", {{"name", "nameManager"}});
    const json manager = settled_dialog(*agent);
    ASSERT_EQ(manager["name"], "nameManager");
    EXPECT_TRUE(shows(manager, "No names defined")) << manager;

    agent->ask("ui.click", centre_of(manager, "New\u2026"));
    EXPECT_EQ(dialog_shown(*agent, "defineName")["name"], "defineName");
    agent->ask("ui.key", {{"key", "Escape"}});
    EXPECT_EQ(dialog_shown(*agent, "nameManager")["name"], "nameManager");
}

TEST_F(OrlithNameSpellingDialogs, NameManagerListsAndDeletesAName) {
    ASSERT_EQ(agent->ask("formulas.defineName", {{"name", "Rate"}, {"refersTo", "=0.05"}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "nameManager"}});
    settled_dialog(*agent);
    const json manager = shown_with("nameManager", "Rate");
    EXPECT_TRUE(shows(manager, "0.05")) << manager;

    agent->ask("ui.click", centre_of(manager, "Delete"));
    shown_with("nameManager", "No names defined");
    EXPECT_EQ(agent->ask("formulas.nameManager")["result"], json::array());
}

TEST_F(OrlithNameSpellingDialogs, SpellingShowsTheWordSelectsItsCellOnceAndCompletes) {
    ASSERT_EQ(agent->ask("cell.set", {{"cell", "A1"}, {"input", "speling"}})["ok"], true);
    ASSERT_EQ(agent->ask("selection.set", {{"cell", "C3"}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "spelling"}});
    const json checking = settled_dialog(*agent);
    ASSERT_TRUE(shows(checking, "speling")) << checking;
    EXPECT_TRUE(shows(checking, "Not in Dictionary (A1):")) << checking;
    EXPECT_EQ(agent->ask("ui.dialog.confirm")["error"], "this dialog has no OK command; drive it with its own commands");

    const json journal = agent->ask("engine.journal")["result"];
    const json select_a1 = {{"command", "selection.set"}, {"params", {{"cell", "A1"}}}};
    EXPECT_EQ(std::count(journal.begin(), journal.end(), select_a1), 1) << journal;

    agent->ask("ui.click", centre_of(checking, "Ignore Once"));
    shown_with("spelling", "The spelling check is complete for the entire sheet.");
    // The shorter window moves as it refits.
    const json done = settled_dialog(*agent);
    agent->ask("ui.click", centre_of(done, "OK"));
    EXPECT_TRUE(orlith_e2e::dialog_closed(*agent));
}
