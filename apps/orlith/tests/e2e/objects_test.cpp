#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
using OrlithObjects = orlith_e2e::OrlithTest;

namespace {

// The journal once it holds the entry, waiting for the frames that feed queued input.
json journal_holding(Agent& agent, const json& entry) {
    const auto holds = [&](const json& journal) { return std::ranges::find(journal, entry) != journal.end(); };
    return agent.ask_until("engine.journal", json::object(), holds);
}

}  // namespace

TEST_F(OrlithObjects, ATextBoxIsTypedIntoThenDraggedAsOneUndoStep) {
    Agent& agent = *this->agent;
    ASSERT_TRUE(orlith_e2e::focus_grid(agent)["grid"].is_array());

    const json inserted = agent.ask(
        "command", {{"command", "insert.textBox"},
                    {"params", {{"at", "C3"}, {"width", 300}, {"height", 120}, {"text", "old"}}}});
    ASSERT_EQ(inserted["ok"], true) << inserted;
    const json id = inserted["result"]["shape"];

    const json centre = agent.ask("ui.cell.click", {{"cell", "D4"}, {"count", 2}});
    ASSERT_EQ(centre["ok"], true) << centre;
    EXPECT_EQ(agent.inspect_until([&](const json& seen) { return seen["selectedChart"] == id; })["selectedChart"], id);
    ASSERT_EQ(agent.ask("ui.text", {{"text", "new "}})["ok"], true);
    ASSERT_EQ(agent.ask("ui.cell.click", {{"cell", "J20"}})["ok"], true);
    const json written = {{"command", "shape.setText"}, {"params", {{"id", id}, {"text", "oldnew "}}}};
    const json after_typing = journal_holding(agent, written);
    EXPECT_TRUE(std::ranges::find(after_typing, written) != after_typing.end()) << after_typing;

    const float x = centre["result"]["x"].get<float>(), y = centre["result"]["y"].get<float>();
    ASSERT_EQ(agent.ask("ui.drag", {{"x", x}, {"y", y}, {"toX", x + 120}, {"toY", y + 40}})["ok"], true);
    const auto moves = [](const json& journal) {
        return std::ranges::count_if(journal, [](const json& entry) { return entry["command"] == "object.move"; });
    };
    const json journal = agent.ask_until("engine.journal", json::object(), [&](const json& j) { return moves(j) >= 3; });
    ASSERT_GE(moves(journal), 3) << journal;
    const json history = agent.ask("command", {{"command", "history.list"}});
    ASSERT_EQ(history["ok"], true) << history;
    EXPECT_EQ(std::ranges::count(history["result"]["undo"], json("Move Object")), 1) << history;
}
