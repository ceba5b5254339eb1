/*
 * Draws the goal seek rows over three strings owned by the fixture and checks that typing reaches
 * the focused box alone.
 */
#include <string>
#include <vector>

#include "orlith_ui/dialogs/goal_seek_rows.h"
#include "widget_frames.h"

namespace {

class GoalSeekRows : public WidgetFrames {
protected:
    std::string set = "B1", to, changing = "A1";
    std::vector<orlith_ui::dialogs::Item> items;

    void draw_frame(std::string typed = {}) {
        frame([&](orlith_ui::gui::Surface ui) {
            // The events are set inside the frame, before the rows are drawn, so the focused box
            // reads them in this same frame.
            if (!typed.empty()) ctx.input.events = {orlith_ui::gui::event::Text{typed}};
            // Keeps just the current frame's items, as the list outlives the frame.
            items.clear();
            orlith_ui::dialogs::goal_seek_rows(ui, set, to, changing, items);
        });
    }
};

TEST_F(GoalSeekRows, EachLabelHasItsOwnBox) {
    draw_frame();
    std::vector<std::string> labels;
    for (const auto& item : items) labels.push_back(item.label);
    EXPECT_EQ(labels, (std::vector<std::string>{"Set cell:", "To value:", "By changing cell:"}));

    ctx.request_focus("dialog/goalSeek/To value:");
    // A frame without input lets the box take the requested focus before any text is typed.
    draw_frame();
    draw_frame("42");
    EXPECT_EQ(to, "42");
    EXPECT_EQ(set, "B1");
    EXPECT_EQ(changing, "A1");
}

}  // namespace
