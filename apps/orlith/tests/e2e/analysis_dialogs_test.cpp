/*
 * Runs the analysis tools and Goal Seek through their dialogs, as a user would: fill cells, open
 * the form, set its fields, confirm, then wait for a message, a question or the closed dialog. The
 * tests pin down what happens to the form in each case: an analysis tool keeps it open after a
 * failure, while Goal Seek closes either way.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "dialog_fixture.h"

using nlohmann::json;
using orlith_e2e::dialog_closed;
using orlith_e2e::settled_dialog;

namespace {

class OrlithAnalysisDialogs : public orlith_e2e::DialogAgentTest {};

TEST_F(OrlithAnalysisDialogs, AFailureShowsUnderTheToolsTitleAndKeepsTheForm) {
    ask("ui.dialog", {{"name", "analysisToolPak"}, {"tool", "histogram"}});
    // Waits until the form is drawn before its fields are set; the title is that of the chosen
    // tool, not of the dialog's name.
    EXPECT_EQ(settled_dialog(*agent)["title"], "Histogram");
    set({{"range", ""}, {"outputTo", "range"}, {"output", "D1"}});
    click("OK");
    const json seen = agent->inspect_until([](const json& s) { return !s["message"].is_null(); });
    EXPECT_EQ(seen["message"]["title"], "Histogram") << seen["message"];
    ASSERT_FALSE(seen["dialog"].is_null());
    EXPECT_EQ(seen["dialog"]["values"]["output"], "D1") << "the form keeps what was typed";
    EXPECT_EQ(seen["dialog"]["values"]["tool"], "histogram");
}

TEST_F(OrlithAnalysisDialogs, AnOccupiedOutputRangeAsksAndReplaceWritesTheReport) {
    // "old" lies in the third row of the output that starts at C1. The first average lands in that
    // same cell, so the last check also proves that it was overwritten.
    cells({{"A1", "1"}, {"A2", "2"}, {"A3", "3"}, {"A4", "4"}, {"A5", "5"}, {"C3", "old"}});
    ASSERT_EQ(ask("selection.set", {{"range", "A1:A5"}})["ok"], true);
    ask("ui.dialog", {{"name", "analysisToolPak"}, {"tool", "movingAverage"}});
    EXPECT_EQ(settled_dialog(*agent)["values"]["range"], "A1:A5");
    set({{"outputTo", "range"}, {"output", "C1"}});
    click("OK");
    // askOverwrite may be absent, so it is read with a default of false, and only once the dialog
    // is known to be an object.
    const json asked = agent->inspect_until(
        [](const json& s) { return s["dialog"].is_object() && s["dialog"]["values"].value("askOverwrite", false); });
    ASSERT_TRUE(asked["dialog"].is_object()) << asked["message"];
    EXPECT_TRUE(asked["message"].is_null()) << asked["message"];
    click("Replace");
    ASSERT_TRUE(dialog_closed(*agent));
    const json after = ask("ui.inspect")["result"];
    EXPECT_TRUE(after["message"].is_null()) << after["message"];
    // The three-point average of 1, 2 and 3 lands beside the third.
    EXPECT_EQ(agent->value_until("C3", 2.0), 2.0);
}

// B1 is twice A1, so a target of 10 needs A1 to become 5. The comparison allows a small difference
// because the search is numeric.
TEST_F(OrlithAnalysisDialogs, GoalSeekFindsTheChangingValueAndCloses) {
    cells({{"A1", "1"}, {"B1", "=A1*2"}});
    ask("ui.dialog", {{"name", "goalSeek"}});
    EXPECT_EQ(settled_dialog(*agent)["values"], json({{"changing", ""}, {"set", "A1"}, {"to", "0"}}));
    set({{"set", "B1"}, {"to", "10"}, {"changing", "A1"}});
    ask("ui.key", {{"key", "Enter"}});
    ASSERT_TRUE(dialog_closed(*agent));
    EXPECT_TRUE(ask("ui.inspect")["result"]["message"].is_null());
    const json a1 = ask("cell.get", {{"cell", "A1"}})["result"]["value"];
    ASSERT_TRUE(a1.is_number()) << a1;
    EXPECT_NEAR(a1.get<double>(), 5.0, 1e-6);

    // The roles are swapped for the failing case: the cell to set now holds a plain number and the
    // changing cell holds the formula, so no value can be sought.
    ask("ui.dialog", {{"name", "goalSeek"}});
    set({{"set", "A1"}, {"to", "3"}, {"changing", "B1"}});
    ask("ui.key", {{"key", "Enter"}});
    const json failed = agent->inspect_until([](const json& s) { return !s["message"].is_null(); });
    EXPECT_EQ(failed["message"]["title"], "Goal Seek");
    EXPECT_TRUE(failed["dialog"].is_null()) << "closed after a failure too";
}

}  // namespace
