/*
 * Checks choose_fits, which picks a form for each ribbon group so that the row fits a given room.
 * One test steps the room down over fixed widths and expects groups to narrow in rounds from the
 * right. The other leaves widths unmeasured and expects an unsettled answer that names the form to
 * measure next. Both call the function directly, without drawing a frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orlith_ui/ribbon/group_fit.h"

using orlith_ui::ribbon::choose_fits;
using orlith_ui::ribbon::Fit;
using orlith_ui::ribbon::FitWidths;

namespace {

// Three groups, 10 apart: widths in the forms Full, Caption, Icon, Collapsed.
const std::vector<FitWidths> THREE = {
    {100.0f, 80.0f, 40.0f, 30.0f},
    {100.0f, 120.0f, 50.0f, 30.0f},  // captions would be wider than its big buttons
    {100.0f, 70.0f, 30.0f, 30.0f},
};

}  // namespace

TEST(RibbonGroupFit, GroupsNarrowFromTheRightOneFormARoundOnlyAsFarAsNeeded) {
    using enum Fit;
    struct Case {
        const char* what;
        float room;
        std::vector<Fit> fits;
    };
    // The gaps count too: 320 is three times 100 plus two gaps of 10, and an exact fit is enough.
    // At 270 the middle group stays Full because its captions need 120, so the left one drops
    // instead: 80 + 100 + 70 + 20.
    const Case cases[] = {
        {"everything fits: nothing narrows", 320, {Full, Full, Full}},
        {"the rightmost group takes captions", 290, {Full, Full, Caption}},
        {"a form no narrower is skipped; the next group on the left narrows", 270, {Caption, Full, Caption}},
        {"the second round gives icons from the right", 230, {Caption, Full, Icon}},
        {"the middle group goes to icons straight from full", 180, {Caption, Icon, Icon}},
        {"then the leftmost", 140, {Icon, Icon, Icon}},
        {"collapsing is the last round, skipping a group no narrower collapsed", 130, {Icon, Collapsed, Icon}},
        {"nothing fits: the narrowest of each", 10, {Collapsed, Collapsed, Icon}},
    };
    for (const Case& c : cases) {
        const auto choice = choose_fits(THREE, 10, c.room);
        EXPECT_TRUE(choice.settled) << c.what;
        EXPECT_EQ(choice.fits, c.fits) << c.what;
    }
}

TEST(RibbonGroupFit, AWidthNotYetMeasuredIsMeasuredForEveryGroupAtOnce) {
    using enum Fit;
    std::vector<FitWidths> widths(2);
    auto choice = choose_fits(widths, 10, 500);
    EXPECT_FALSE(choice.settled);
    EXPECT_EQ(choice.fits, (std::vector<Fit>{Full, Full}));

    widths = {{100.0f, {}, {}, {}}, {100.0f, {}, {}, {}}};
    choice = choose_fits(widths, 10, 500);
    EXPECT_TRUE(choice.settled) << "what fits needs no narrower width";
    // Two Full groups need 100 + 10 + 100 = 210, which fits 500 but not 150. The Caption widths
    // are still empty, so both groups are asked to take that form.
    choice = choose_fits(widths, 10, 150);
    EXPECT_FALSE(choice.settled);
    EXPECT_EQ(choice.fits, (std::vector<Fit>{Caption, Caption}));
}
