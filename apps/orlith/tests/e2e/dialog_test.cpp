#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "agent.h"
#include "dialog_probe.h"
#include "orlith_test.h"

using nlohmann::json;
using orlith_e2e::Agent;
using orlith_e2e::centre_of;
using orlith_e2e::dialog_closed;
using orlith_e2e::settled_dialog;

namespace {

bool inside(const json& rect, const json& outer) {
    return rect[0] >= outer[0] && rect[1] >= outer[1] &&
           rect[0].get<double>() + rect[2].get<double>() <= outer[0].get<double>() + outer[2].get<double>() &&
           rect[1].get<double>() + rect[3].get<double>() <= outer[1].get<double>() + outer[3].get<double>();
}

}  // namespace

class OrlithDialogs : public orlith_e2e::OrlithTest {};

TEST_F(OrlithDialogs, ZoomThroughTheWindowAndTheChannel) {

    EXPECT_EQ(agent->ask("ui.dialog", {{"name", "zoom"}})["result"], json({{"dialog", "zoom"}}));
    const json dialog = settled_dialog(*agent);
    EXPECT_EQ(dialog["name"], "zoom");
    EXPECT_EQ(dialog["tab"], "");
    EXPECT_EQ(dialog["title"], "Zoom");
    EXPECT_EQ(dialog["values"], json({{"percent", 100}}));
    for (const char* label : {"OK", "Cancel"}) {
        bool found = false;
        for (const auto& item : dialog["items"])
            if (item["label"] == label) {
                found = true;
                EXPECT_EQ(item["role"], "button");
                EXPECT_TRUE(inside(item["rect"], dialog["rect"])) << item << dialog["rect"];
            }
        EXPECT_TRUE(found) << label;
    }

    EXPECT_EQ(agent->ask("ui.dialog.set", {{"field", "preset"}, {"value", "75"}})["result"],
              json({{"percent", 75.0}, {"preset", "75"}}));
    EXPECT_EQ(agent->ask("ui.click", centre_of(dialog, "OK"))["ok"], true);
    const json closed = agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    EXPECT_TRUE(closed["dialog"].is_null()) << closed["dialog"];
    EXPECT_EQ(agent->ask("document.inspect")["result"]["sheets"][0]["zoom"], 75);

    agent->ask("ui.dialog", {{"name", "zoom"}});
    agent->ask("ui.dialog.set", {{"field", "percent"}, {"value", nullptr}});
    settled_dialog(*agent);
    agent->ask("ui.key", {{"key", "Enter"}});
    const json failed = agent->inspect_until([](const json& seen) { return !seen["message"].is_null(); });
    EXPECT_EQ(failed["message"], json({{"text", "missing `percent`"}, {"title", "Zoom"}}));
    EXPECT_EQ(failed["dialog"]["values"], json({{"percent", nullptr}}));

    agent->ask("ui.message.dismiss");
    agent->ask("ui.key", {{"key", "Escape"}});
    const json escaped = agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); });
    EXPECT_TRUE(escaped["dialog"].is_null());
}

TEST_F(OrlithDialogs, FindReplaceGoToAndThePaletteThroughTheChannel) {
    for (const char* cell : {"A1", "B2", "C3"})
        ASSERT_EQ(agent->ask("cell.set", {{"cell", cell}, {"input", "x"}})["ok"], true);

    agent->ask("ui.dialog", {{"name", "find"}, {"replace", true}});
    agent->ask("ui.dialog.set", {{"field", "what"}, {"value", "x"}});
    agent->ask("ui.dialog.set", {{"field", "with"}, {"value", "y"}});
    EXPECT_EQ(settled_dialog(*agent)["tab"], "Replace");
    EXPECT_EQ(agent->ask("ui.dialog.confirm")["error"], "this dialog has no OK command; drive it with its own commands");
    agent->ask("ui.click", centre_of(settled_dialog(*agent), "Replace All"));
    EXPECT_EQ(agent->value_until("C3", "y"), "y");
    EXPECT_EQ(agent->ask("cell.get", {{"cell", "A1"}})["result"]["value"], "y");

    agent->ask("ui.dialog.set", {{"field", "what"}, {"value", "y"}});
    agent->ask("ui.click", centre_of(settled_dialog(*agent), "Find All"));
    const json listed = agent->inspect_until([](const json& seen) {
        return !seen["dialog"].is_null() && !centre_of(seen["dialog"], "Sheet1  B2  y").is_null();
    });
    ASSERT_FALSE(centre_of(listed["dialog"], "Sheet1  B2  y").is_null()) << listed["dialog"];
    agent->ask("ui.click", centre_of(settled_dialog(*agent), "Sheet1  B2  y"));
    EXPECT_EQ(agent->active_cell_until("B2"), "B2");
    agent->ask("ui.key", {{"key", "Escape"}});
    EXPECT_TRUE(agent->inspect_until([](const json& seen) { return seen["dialog"].is_null(); })["dialog"].is_null());

    agent->ask("ui.dialog", {{"name", "find"}});
    const json close = centre_of(settled_dialog(*agent), "Close");
    ASSERT_FALSE(close.is_null()) << "Find and Replace has a Close button";
    agent->ask("ui.click", close);
    EXPECT_TRUE(dialog_closed(*agent));

    agent->ask("ui.dialog", {{"name", "goTo"}});
    agent->ask("ui.dialog.set", {{"field", "reference"}, {"value", "B5"}});
    settled_dialog(*agent);
    agent->ask("ui.key", {{"key", "Enter"}});
    EXPECT_EQ(agent->active_cell_until("B5"), "B5");

    agent->ask("command", {{"command", "view.zoom"}, {"params", {{"percent", 50}}}});
    agent->ask("ui.dialog", {{"name", "commandSearch"}});
    agent->ask("ui.dialog.set", {{"field", "search"}, {"value", "100%"}});
    settled_dialog(*agent);
    agent->ask("ui.key", {{"key", "Enter"}});
    const json zoomed = agent->ask_until("command", {{"command", "document.inspect"}},
                                        [](const json& got) { return got["sheets"][0]["zoom"] == 100; });
    EXPECT_EQ(zoomed["sheets"][0]["zoom"], 100);
    EXPECT_TRUE(agent->ask("ui.inspect")["result"]["dialog"].is_null());
}
