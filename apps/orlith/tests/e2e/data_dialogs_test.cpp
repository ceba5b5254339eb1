/*
 * Works the Data Validation and Sort dialogs of a running orlith through the agent the fixture
 * provides, then checks the cells and rules they leave behind. Input reaches a dialog as field
 * values, key presses or clicks at coordinates, and its state is read back by polling inspections.
 * Clicks and label checks go through settled(), because positions and items change for a frame or
 * more after the contents do. Each test ends by confirming that the dialog closed without a
 * message.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;

namespace {

// The open dialog of that kind once two frames drew it alike: a window fits itself to
// new contents a frame after it draws them.
json settled(Agent& agent, const std::string& name) {
    // Holds the rectangle and items of the previous poll. It starts as null, which no drawn dialog
    // equals, so at least two polls are needed.
    json last;
    return agent.inspect_until([&](const json& seen) {
        const json& dialog = seen["dialog"];
        const json drawn = dialog.is_null() ? json() : json::array({dialog["rect"], dialog["items"]});
        // The null test comes first because two polls without a dialog also compare equal.
        const bool still = !dialog.is_null() && dialog["name"] == name && !dialog["items"].empty() && drawn == last;
        last = drawn;
        return still;
    })["dialog"];
}

// The centre of the n-th item of that label, as "ui.click" takes it.
json centre_of(const json& dialog, const std::string& label, std::size_t n = 0) {
    // && tests the label first, so n counts down on matching items only: n = 1 skips the first
    // match and takes the second.
    for (const auto& item : dialog["items"])
        if (item["label"] == label && n-- == 0) {
            // The rectangle is x, y, width, height: [10, 20, 100, 30] has its centre at 60, 35.
            const json& r = item["rect"];
            return {{"x", r[0].get<double>() + r[2].get<double>() / 2},
                    {"y", r[1].get<double>() + r[3].get<double>() / 2}};
        }
    return nullptr;
}

// Keeps the order of the dialog's items, so comparing the result checks order as well as presence.
std::vector<std::string> labels(const json& dialog, const std::string& role) {
    std::vector<std::string> found;
    for (const auto& item : dialog["items"])
        if (item["role"] == role) found.push_back(item["label"]);
    return found;
}

class OrlithDataDialogs : public orlith_e2e::OrlithTest {
protected:
    json ask(const std::string& method, const json& params = json::object()) { return agent->ask(method, params); }
    // The verdict on the input is the ok inside the result; the outer ok belongs to the request
    // itself.
    json check(const char* cell, const char* input) {
        return ask("data.validate", {{"cell", cell}, {"input", input}})["result"]["ok"];
    }
};

TEST_F(OrlithDataDialogs, ValidationStartsFromTheRuleOfAnOpenedDocumentAndChangesIt) {
    // The document: a whole-number rule between 1 and 10 on B2:B5, saved and opened afresh.
    const std::string path = (orlith->process().home() / "rules.json").string();
    ASSERT_EQ(ask("data.validation", {{"range", "B2:B5"},
                                      {"type", "whole"},
                                      {"operator", "between"},
                                      {"formula1", "1"},
                                      {"formula2", "10"}})["ok"],
              true);
    ASSERT_EQ(ask("app.save", {{"path", path}})["ok"], true);
    ASSERT_EQ(ask("file.close", {{"force", true}})["ok"], true);
    ASSERT_EQ(ask("app.open", {{"path", path}})["ok"], true);
    // Selects B3 alone out of B2:B5, so that the dialog changes the rule of one cell and B4 can
    // show the old one.
    ask("selection.set", {{"range", "B3"}, {"active", "B3"}});
    // 0 lies below the minimum of 1, so the rule survived saving and opening; the same input must
    // pass once the dialog has changed it.
    EXPECT_EQ(check("B3", "0"), false);

    ask("ui.dialog", {{"name", "dataValidation"}});
    const json opened = settled(*agent, "dataValidation");
    EXPECT_EQ(opened["title"], "Data Validation");
    EXPECT_EQ(opened["values"]["type"], "whole");
    EXPECT_EQ(opened["values"]["operator"], "between");
    EXPECT_EQ(opened["values"]["formula1"], "1");
    EXPECT_EQ(opened["values"]["formula2"], "10");
    EXPECT_EQ(labels(opened, "text"), (std::vector<std::string>{"Minimum:", "Maximum:", "Input message:",
                                                                "Error message:"}));

    // "less" needs one bound where "between" needs two, so a field goes. The 1 that was the
    // minimum stays as the only bound: 0 then passes and 5 does not.
    ask("ui.dialog.set", {{"field", "operator"}, {"value", "less"}});
    EXPECT_EQ(labels(settled(*agent, "dataValidation"), "text"),
              (std::vector<std::string>{"Maximum:", "Input message:", "Error message:"}));
    ask("ui.key", {{"key", "Enter"}});
    const json closed = agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    ASSERT_TRUE(closed["dialog"].is_null()) << closed["message"];
    EXPECT_TRUE(closed["message"].is_null()) << closed["message"];
    EXPECT_EQ(check("B3", "0"), true) << "B3's rule is now less than 1";
    EXPECT_EQ(check("B3", "5"), false);
    EXPECT_EQ(check("B4", "0"), false) << "the rest of the range keeps its rule";
}

TEST_F(OrlithDataDialogs, SortWithALevelAddedAndRemovedSortsTheSelection) {
    for (const auto& [cell, input] : {std::pair{"A1", "h"}, {"A2", "3"}, {"A3", "1"}, {"A4", "2"}})
        ask("cell.set", {{"cell", cell}, {"input", input}});
    ask("selection.set", {{"range", "A1:A4"}});
    ask("ui.dialog", {{"name", "sort"}});
    // A click needs coordinates, so the dialog has to stop moving before its button is located.
    ask("ui.click", centre_of(settled(*agent, "sort"), "+ Add Level"));
    json dialog = agent->inspect_until([](const json& seen) { return seen["dialog"]["values"]["levels"].size() == 2; });
    ASSERT_EQ(dialog["dialog"]["values"]["levels"].size(), 2u);
    // The added level shifted the items, so positions are taken afresh. Index 1 picks the second
    // remove button, which leaves the first level in place.
    ask("ui.click", centre_of(settled(*agent, "sort"), "\u2715", 1));
    dialog = agent->inspect_until([](const json& seen) { return seen["dialog"]["values"]["levels"].size() == 1; });
    ASSERT_EQ(dialog["dialog"]["values"]["levels"],
              json::array({{{"by", "values"}, {"column", "A"}, {"order", "asc"}}}));
    ask("ui.key", {{"key", "Enter"}});
    // The rows 3, 1, 2 become 1, 2, 3. A1 keeping "h" shows that the first row was treated as a
    // header, since ascending order would otherwise put a number there.
    EXPECT_EQ(agent->value_until("A2", 1.0), 1.0);
    EXPECT_EQ(agent->value_until("A4", 3.0), 3.0);
    EXPECT_EQ(ask("cell.get", {{"cell", "A1"}})["result"]["value"], "h");
    const json after = ask("ui.inspect")["result"];
    EXPECT_TRUE(after["dialog"].is_null());
    EXPECT_TRUE(after["message"].is_null()) << after["message"];
}

}  // namespace
