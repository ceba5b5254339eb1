#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::centre_of;
using orlith_e2e::settled_dialog;

namespace {

std::vector<std::string> labels_of(const json& dialog, const std::string& role) {
    std::vector<std::string> labels;
    if (!dialog.is_object()) return labels;
    for (const auto& item : dialog.value("items", json::array()))
        if (item["role"] == role) labels.push_back(item["label"]);
    return labels;
}

// The centre of the dialog's text box of that label.
json centre_of_text_box(const json& dialog, const std::string& label) {
    for (const auto& item : dialog["items"])
        if (item["role"] == "text" && item["label"] == label) {
            const json& r = item["rect"];
            return {{"x", r[0].get<double>() + r[2].get<double>() / 2}, {"y", r[1].get<double>() + r[3].get<double>() / 2}};
        }
    return nullptr;
}

}  // namespace

// A list headed Region and Sales, the active cell inside it.
class OrlithSortByHeader : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (const auto& [cell, input] : {std::pair{"A1", "Region"}, {"B1", "Sales"}, {"A2", "North"}, {"B2", "30"},
                                          {"A3", "South"}, {"B3", "10"}, {"A4", "East"}, {"B4", "20"}})
            agent->ask("cell.set", {{"cell", cell}, {"input", input}});
        focus_grid();
        agent->ask("ui.cell.click", {{"cell", "A2"}});
        agent->active_cell_until("A2");
    }

    json open_sort() {
        for (const char* key : {"AltLeft", "A", "S", "S"}) agent->ask("ui.key", {{"key", key}});
        return settled_dialog(*agent);
    }

    // Opens Sort and types `name` over its first column box.
    void type_column(const std::string& name) {
        agent->ask("ui.click", centre_of_text_box(open_sort(), "Sort by"));
        agent->ask("ui.key", {{"key", "A"}, {"ctrl", true}});
        agent->ask("ui.text", {{"text", name}});
    }

    json column_until(const std::string& letters) {
        return agent->inspect_until([&](const json& seen) {
            return seen["dialog"]["items"].is_array() && seen["dialog"]["values"]["levels"][0]["column"] == letters;
        })["dialog"];
    }
};

TEST_F(OrlithSortByHeader, TheColumnListNamesTheHeaders) {
    agent->ask("ui.click", centre_of(open_sort(), "Column list"));
    // The list measures itself on its first frame: its entries stand still after.
    json last;
    const json listed = agent->inspect_until([&](const json& seen) {
        const json sales = seen["dialog"].is_object() ? centre_of(seen["dialog"], "Sales") : json();
        const bool still = !sales.is_null() && sales == last;
        last = sales;
        return still;
    })["dialog"];
    EXPECT_EQ(labels_of(listed, "option"), (std::vector<std::string>{"Region", "Sales"})) << listed["items"];
    agent->ask("ui.click", centre_of(listed, "Sales"));
    EXPECT_EQ(column_until("B")["values"]["levels"][0]["column"], "B");
}

TEST_F(OrlithSortByHeader, ATypedHeaderPicksItsColumn) {
    type_column("sales");
    EXPECT_EQ(column_until("B")["values"]["levels"][0]["column"], "B");
    agent->ask("ui.key", {{"key", "Enter"}});
    EXPECT_EQ(agent->value_until("A2", "South"), "South") << "sorted by Sales, under the header";
    EXPECT_EQ(agent->value_until("A4", "North"), "North");
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], "Region");
}

TEST_F(OrlithSortByHeader, ANameThatMatchesNoColumnIsRefusedInTheDialog) {
    type_column("Prce");
    agent->ask("ui.key", {{"key", "Enter"}});
    const std::string note = "No column of the list is named \u201cPrce\u201d.";
    const json refused = agent->inspect_until([&](const json& seen) {
        const auto notes = labels_of(seen["dialog"], "note");
        return std::ranges::find(notes, note) != notes.end();
    });
    ASSERT_FALSE(refused["dialog"].is_null()) << "the dialog stays open";
    const auto notes = labels_of(refused["dialog"], "note");
    EXPECT_NE(std::ranges::find(notes, note), notes.end()) << refused["dialog"]["items"];
    EXPECT_EQ(refused["dialog"]["values"]["levels"][0]["column"], "A") << "the column it named before stays";
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A2"}})["result"]["value"], "North") << "nothing sorted";
}
