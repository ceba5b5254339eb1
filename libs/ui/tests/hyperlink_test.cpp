#include <string>
#include <vector>

#include "orlith_ui/widgets/hyperlink.h"
#include "widget_frames.h"

namespace {

class Hyperlink : public WidgetFrames {};

TEST_F(Hyperlink, AClickAsksForTheLink) {
    orlith_ui::widgets::Response link;
    const auto draw = [&](orlith_ui::gui::Surface ui) { link = orlith_ui::widgets::hyperlink(ui, "Help", "https://a/"); };
    frame(draw);
    EXPECT_TRUE(ctx.link_requests.empty());
    click((link.rect.min.x + link.rect.max.x) / 2, (link.rect.min.y + link.rect.max.y) / 2, draw);
    EXPECT_EQ(ctx.link_requests, std::vector<std::string>{"https://a/"});
}

}  // namespace
