/*
 * Draws ribbon frames with the keytip mode set by hand and reads from the log of drawn controls
 * which badges appeared and where. Each test changes app.keytips, calls frame() and only then asks
 * badges() or under(), since both look at the log and not at the state.
 */
#include <string>
#include <vector>

#include "ribbon_frames.h"

namespace {

// Badges are logged as "keytip " and their text, at their centre.
class KeyTipBadges : public RibbonFrames {
protected:
    // Cuts off the seven characters of the prefix, so "keytip FF" is returned as "FF".
    std::vector<std::string> badges() const {
        std::vector<std::string> found;
        for (const auto& control : log.controls)
            if (control.name.starts_with("keytip ")) found.push_back(control.name.substr(7));
        return found;
    }
    // The badge's centre lies across the control's width.
    bool under(std::string_view badge, std::string_view control) const {
        const auto* b = log.find("keytip " + std::string(badge));
        const auto* c = log.find(control);
        // A badge or control that was not drawn counts as not under, so a true answer also proves
        // that both are there.
        if (b == nullptr || c == nullptr) return false;
        // Only x is compared; how high the badge sits is not checked.
        return b->rect.min.x >= c->rect.min.x && b->rect.min.x <= c->rect.max.x;
    }
};

TEST_F(KeyTipBadges, TheTabsFirstThenTheControlsOfTheTab) {
    app.keytips.active = true;
    frame();
    const std::vector<std::string> tabs = badges();
    EXPECT_TRUE(under("H", "Home"));
    EXPECT_TRUE(under("JI", "Draw"));
    EXPECT_TRUE(under("N", "Insert"));
    EXPECT_TRUE(under("F", "File"));
    EXPECT_TRUE(under("Y2", "Automate"));
    EXPECT_EQ(tabs.size(), 10u) << "File and every tab; E and O are not drawn";
    EXPECT_FALSE(drawn("keytip 1")) << "no control badges with nothing typed";

    app.keytips.typed = "H";
    frame();
    EXPECT_TRUE(under("1", "Bold"));
    EXPECT_TRUE(under("B", "Borders arrow"));
    EXPECT_TRUE(under("V", "Paste"));
    EXPECT_TRUE(drawn("keytip FF"));
    EXPECT_FALSE(drawn("keytip JI")) << "the tab badges go once a letter is typed";

    // A default KeyTips is inactive with nothing typed.
    app.keytips = {};
    frame();
    EXPECT_TRUE(badges().empty());
}

TEST_F(KeyTipBadges, TheAlignmentAndNumberGroupsBadgeTheirControls) {
    app.keytips.active = true;
    app.keytips.typed = "H";
    frame();
    // Badges show only what is still to type: "WW" is the rest of H, W, W.
    const struct {
        const char* badge;
        const char* control;
    } cases[] = {
        {"AL", "Align Left"},         {"AT", "Top Align"},
        {"FQ", "Orientation"},        {"WW", "Wrap Text"},
        {"MC", "Merge & Center arrow"}, {"AN", "Accounting Number Format arrow"},
        {"P", "Percent Style"},       {"K", "Comma Style"},
        {"0", "Increase Decimal"},    {"9", "Decrease Decimal"},
    };
    for (const auto& c : cases) EXPECT_TRUE(under(c.badge, c.control)) << c.badge << " under " << c.control;
}

}  // namespace
