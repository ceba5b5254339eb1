#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::settled_dialog;
using orlith_e2e::shows;

class OrlithListDialogs : public orlith_e2e::OrlithTest {};

TEST_F(OrlithListDialogs, MacrosWithoutScriptsSayNone) {
    agent->ask("ui.dialog", {{"name", "macros"}});
    const json dialog = settled_dialog(*agent);
    EXPECT_EQ(dialog["title"], "Macros");
    EXPECT_TRUE(shows(dialog, "This workbook has no scripts or macros.")) << dialog;
    EXPECT_EQ(agent->ask("ui.dialog.confirm")["error"], "this dialog has no OK command; drive it with its own commands");
}

TEST_F(OrlithListDialogs, FormulaBuilderStartsTheFirstMatchInTheEditor) {
    agent->ask("ui.dialog", {{"name", "insertFunction"}});
    agent->ask("ui.dialog.set", {{"field", "search"}, {"value", "sumif"}});
    settled_dialog(*agent);
    agent->ask("ui.key", {{"key", "Enter"}});
    const json done = agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    ASSERT_TRUE(done["dialog"].is_null());
    EXPECT_EQ(done["editor"]["text"], "=SUMIF(") << done["editor"];
}

TEST_F(OrlithListDialogs, RulesManagerSwapsTwoRulesAndJournalsOnlyTheMove) {
    const json cell_is = {{"type", "cellIs"}, {"operator", "greaterThan"}, {"value", 5}};
    // A new rule goes first.
    ASSERT_EQ(agent->ask("home.conditionalFormat", {{"range", "C1"}, {"rule", {{"type", "blanks"}}}})["ok"], true);
    ASSERT_EQ(agent->ask("home.conditionalFormat", {{"range", "A1:A10"}, {"rule", cell_is}})["ok"], true);
    agent->ask("ui.dialog", {{"name", "manageRules"}});
    const json dialog = settled_dialog(*agent);
    ASSERT_TRUE(shows(dialog, "1. CellIs  applies to A1:A10")) << dialog;
    const json before = agent->ask("document.inspect")["result"];
    const std::size_t journaled = agent->ask("engine.journal")["result"].size();

    // The first row's "▼" comes first.
    agent->ask("ui.click", orlith_e2e::centre_of(dialog, "\u25BC"));
    const json swapped = agent->inspect_until([](const json& seen) {
        return !seen["dialog"].is_null() && shows(seen["dialog"], "1. Blanks  applies to C1");
    });
    EXPECT_TRUE(shows(swapped["dialog"], "2. CellIs  applies to A1:A10")) << swapped["dialog"];
    EXPECT_NE(agent->ask("document.inspect")["result"], before);
    const json journal = agent->ask("engine.journal")["result"];
    ASSERT_EQ(journal.size(), journaled + 1);
    EXPECT_EQ(journal.back(), json({{"command", "home.manageRules"}, {"params", {{"moveDown", 0}}}}));
}
