#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"
#include "user_input.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// The name box's centre: 8 points into the formula bar, 118 wide, on the bar's middle line.
constexpr double NAME_BOX_X = 67, NAME_BOX_ABOVE_GRID = 36;

class OrlithEntryFields : public orlith_e2e::OrlithTest {
protected:
    void key(const std::string& name, const json& mods = json::object()) { orlith_e2e::press_key(*agent, name, mods); }
    void text(const std::string& typed) { orlith_e2e::type_text(*agent, typed); }
    void select(const std::string& cell) {
        agent->ask("ui.cell.click", {{"cell", cell}});
        agent->active_cell_until(cell);
    }
};

json tab_item(Agent& agent, const std::string& name) {
    const json seen = agent.inspect_until([&](const json& s) {
        const json tabs = s["views"].value("sheetTabs", json::object()).value("items", json::array());
        return std::ranges::any_of(tabs, [&](const json& item) { return item["role"] == "tab" && item["label"] == name; });
    });
    for (const json& item : seen["views"]["sheetTabs"]["items"])
        if (item["role"] == "tab" && item["label"] == name) return item;
    return nullptr;
}

}  // namespace

TEST_F(OrlithEntryFields, ClickingTheNameBoxSelectsItsTextSoTypingReplacesIt) {
    const json seen = orlith_e2e::focus_grid(*agent);
    const json name_box = {{"x", NAME_BOX_X}, {"y", seen["grid"][1].get<double>() - NAME_BOX_ABOVE_GRID}};

    // The box shows A1; C7 typed over it goes there.
    agent->ask("ui.click", name_box);
    text("C7");
    key("Enter");
    EXPECT_EQ(agent->active_cell_until("C7"), "C7");

    // A text that is no reference still names the selection.
    agent->ask("ui.click", name_box);
    text("Totals");
    key("Enter");
    const json journal = agent->ask_until("engine.journal", json::object(), [](const json& j) {
        return std::ranges::any_of(j, [](const json& e) { return e["command"] == "formulas.defineName"; });
    });
    const auto defined = std::ranges::find_if(journal, [](const json& e) { return e["command"] == "formulas.defineName"; });
    ASSERT_NE(defined, journal.end()) << journal;
    EXPECT_EQ((*defined)["params"], json({{"name", "Totals"}}));
}

TEST_F(OrlithEntryFields, TheRenameBoxOpensWithTheNameSelected) {
    focus_grid();
    const json tab = tab_item(*agent, "Sheet1");
    ASSERT_TRUE(tab.is_object());
    const json& r = tab["rect"];
    agent->ask("ui.click", {{"x", r[0].get<double>() + r[2].get<double>() / 2},
                            {"y", r[1].get<double>() + r[3].get<double>() / 2},
                            {"count", 2}});
    text("Data");
    key("Enter");
    const json renamed = agent->ask_until("command", {{"command", "document.inspect"}},
                                          [](const json& got) { return got["sheets"][0]["name"] == "Data"; });
    EXPECT_EQ(renamed["sheets"][0]["name"], "Data");
}

TEST_F(OrlithEntryFields, EnterAfterARunOfTabsStartsTheNextRowWhereTheRunBegan) {
    focus_grid();
    select("A1");
    for (const char* typed : {"Item", "Qty"}) {
        text(typed);
        key("Tab");
    }
    text("Price");
    key("Enter");
    EXPECT_EQ(agent->active_cell_until("A2"), "A2");
    EXPECT_EQ(agent->value_until("C1", "Price"), "Price");

    // The run ended with that Enter: the next one goes straight down.
    text("Pen");
    key("Enter");
    EXPECT_EQ(agent->active_cell_until("A3"), "A3");

    // A click between ends a run too.
    text("Ink");
    key("Tab");
    agent->active_cell_until("B3");
    select("D5");
    key("Enter");
    EXPECT_EQ(agent->active_cell_until("D6"), "D6");

    // Shift+Tab stays in the run; Shift+Enter goes up in the run's first column.
    select("B8");
    key("Tab");
    key("Tab", {{"shift", true}});
    key("Tab");
    agent->active_cell_until("C8");
    key("Enter", {{"shift", true}});
    EXPECT_EQ(agent->active_cell_until("B7"), "B7");
}
