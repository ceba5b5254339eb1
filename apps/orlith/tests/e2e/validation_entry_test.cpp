/*
 * Puts a whole-number rule from 1 to 10 on A1 through the agent, then types one entry that breaks
 * it and one that keeps it. The refused entry must raise a message box and leave the cell empty;
 * the box is dismissed before the second entry, which must be stored.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "orlith_test.h"

using nlohmann::json;

class OrlithValidationEntry : public orlith_e2e::OrlithTest {};

TEST_F(OrlithValidationEntry, AStopRuleRefusesTheEntryWithAMessageBox) {
    focus_grid();
    const json added = agent->ask("command", {{"command", "data.validation"},
                                              {"params",
                                               {{"range", "A1"},
                                                {"type", "whole"},
                                                {"operator", "between"},
                                                {"formula1", "1"},
                                                {"formula2", "10"}}}});
    ASSERT_EQ(added["ok"], true) << added;

    EXPECT_EQ(agent->ask("ui.edit.begin", {{"text", "abc"}})["ok"], true);
    // The reply is not checked here; the refusal is read from the message in the inspected state
    // and from A1 staying null.
    agent->ask("ui.edit.commit", {{"move", "none"}});
    const json refused = agent->inspect_until([](const json& s) { return s["message"].is_object(); });
    ASSERT_TRUE(refused["message"].is_object()) << refused;
    EXPECT_EQ(refused["message"],
              json({{"text", "This value doesn't match the data validation restrictions defined for this cell."},
                    {"title", "Plenara Zarara"}}));
    EXPECT_TRUE(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"].is_null());
    agent->ask("ui.message.dismiss");

    EXPECT_EQ(agent->ask("ui.edit.begin", {{"text", "7"}})["ok"], true);
    EXPECT_EQ(agent->ask("ui.edit.commit", {{"move", "none"}})["ok"], true);
    // Typed as text, 7 must come back as a JSON number: the string "7" would not equal 7.0.
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], 7.0);
}
