#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialog_probe.h"
#include "orlith_test.h"
#include "shown.h"

using nlohmann::json;

namespace {

constexpr double BAR_Y = 14;  // the middle of the title bar

}  // namespace

class OrlithShortcutHints : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        focus_grid();
        width = agent->ask("ui.inspect")["result"]["window"][0].get<double>();
    }
    double width = 0;
};

TEST_F(OrlithShortcutHints, TooltipsAndTheCommandSearchWriteCtrl) {
    // The search button: 28 wide, 8 in from the right edge.
    EXPECT_EQ(orlith_e2e::tooltip_at(*agent, width - 22, BAR_Y), "Search commands (Ctrl+Shift+Space)");
    EXPECT_GT(orlith_e2e::title_bar_button(*agent, "Save (Ctrl+S)", width), 0) << "no Save button hinting Ctrl+S";

    ASSERT_EQ(agent->ask("ui.click", {{"x", width - 22}, {"y", BAR_Y}})["ok"], true);
    orlith_e2e::dialog_shown(*agent, "commandSearch");
    ASSERT_EQ(agent->ask("ui.text", {{"text", "bold"}})["ok"], true);
    const json dialog = agent->inspect_until([](const json& now) {
        const json& items = now["dialog"]["items"];
        return items.is_array() && std::ranges::any_of(items, [](const json& i) { return i["role"] == "shortcut"; });
    })["dialog"];
    std::vector<std::string> shortcuts;
    for (const auto& item : dialog["items"])
        if (item["role"] == "shortcut") shortcuts.push_back(item["label"]);
    EXPECT_NE(std::ranges::find(shortcuts, "Ctrl+B"), shortcuts.end()) << dialog["items"];
    for (const auto& shortcut : shortcuts) EXPECT_EQ(shortcut.find("\u2318"), std::string::npos) << shortcut;
}
