/*
 * Checks two ways of switching between open workbooks: the ribbon's key tips and the title bar's
 * menu. Both tests start from the same state, Book1 and Book2 open with Book2 active, and differ
 * only in how they open the menu. The shared helper then checks the ticks, clicks Book1 and waits
 * for it to become active.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "orlith_test.h"
#include "shown.h"

using nlohmann::json;
using orlith_e2e::centre_of_rect;
using orlith_e2e::entry_of;
using orlith_e2e::settled_menu;

namespace {

constexpr double BAR_Y = 14;  // the middle of the title bar

}  // namespace

// Book1 and Book2 open, Book2 in front.
class OrlithSwitchWindows : public orlith_e2e::OrlithTest {
protected:
    void SetUp() override {
        OrlithTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it is
        // tested here before the agent is used.
        if (IsSkipped() || HasFatalFailure()) return;
        focus_grid();
        ASSERT_EQ(agent->ask("command", {{"command", "file.new"}})["ok"], true);
        agent->inspect_until([](const json& seen) { return seen["documents"].size() == 2; });
    }

    // Clicks the menu's entry for Book1 once the menu lists both books, Book2 ticked.
    void choose_book1(const json& menu) {
        ASSERT_FALSE(menu.is_null()) << "no menu";
        const json book1 = entry_of(menu, "Book1"), book2 = entry_of(menu, "Book2");
        ASSERT_FALSE(book1.is_null()) << menu;
        ASSERT_FALSE(book2.is_null()) << menu;
        EXPECT_EQ(book2["on"], true) << "the active one is ticked";
        EXPECT_EQ(book1["on"], false);
        ASSERT_EQ(agent->ask("ui.click", centre_of_rect(book1["rect"]))["ok"], true);
        // Documents are indexed in the order they were opened, so 0 is Book1 and 1 is Book2.
        const json seen = agent->inspect_until([](const json& now) { return now["activeDocument"] == 0; });
        EXPECT_EQ(seen["activeDocument"], 0);
    }
};

TEST_F(OrlithSwitchWindows, AltWWOpensTheViewTabsListOfOpenDocuments) {
    // The keys go as three separate presses, since a key tip sequence is read one key after
    // another.
    for (const char* key : {"AltLeft", "W", "W"}) agent->ask("ui.key", {{"key", key}});
    choose_book1(settled_menu(*agent, "ribbon.switch_windows_menu"));
}

TEST_F(OrlithSwitchWindows, TheTitleBarsMoreMenuListsTheOpenDocuments) {
    // The first element of "window" is its width, which the search for the button needs.
    const double width = agent->ask("ui.inspect")["result"]["window"][0].get<double>();
    const double more = orlith_e2e::title_bar_button(*agent, "More commands", width);
    ASSERT_GT(more, 0) << "no More commands button on the bar";
    ASSERT_EQ(agent->ask("ui.click", {{"x", more}, {"y", BAR_Y}})["ok"], true);
    choose_book1(settled_menu(*agent, "orlith.more_commands"));
}
