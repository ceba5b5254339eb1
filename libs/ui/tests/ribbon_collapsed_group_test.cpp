/*
 * Narrows the window until the Editing group collapses into one button, then goes through its
 * pop-up and the menu inside it to the sort command.
 */
#include <nlohmann/json.hpp>

#include "ribbon_frames.h"

using nlohmann::json;

using CollapsedGroup = RibbonFrames;

TEST_F(CollapsedGroup, ItsButtonOpensTheGroupWhoseControlsRunTheirCommands) {
    ImGui::GetIO().DisplaySize = ImVec2(700, 800);
    // Gives the ribbon several frames at the new width.
    for (int i = 0; i < 6; ++i) frame();
    ASSERT_TRUE(drawn("group:Editing"));
    EXPECT_FALSE(drawn("Sort & Filter"));

    watch_routes();
    click("group:Editing");
    frame();
    ASSERT_TRUE(drawn("Sort & Filter")) << "the group drawn whole in its pop-up";
    click("Sort & Filter");
    frame();
    click("Sort A to Z");
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "data.sortAscending", json::object()}}));
}
