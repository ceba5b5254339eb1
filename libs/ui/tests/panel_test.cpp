/*
 * Cuts strips off one shared rectangle and checks each strip and what remains. Every take shrinks
 * the rectangle passed to it, so the order of calls decides the layout. A resizable panel's size
 * comes from the context's memory, kept within its limits.
 */
#include <gtest/gtest.h>

#include "orlith_ui/gui/panel.h"

namespace {

namespace gui = orlith_ui::gui;
namespace panel = gui::panel;

TEST(Panel, StripsComeOffTheRemainingRegionInDrawOrder) {
    gui::Context ctx;
    gui::Rect remaining{{0, 20}, {800, 620}};
    // Taken first, this strip spans all 800 points; the side panels after it therefore end at 596,
    // not 620.
    const gui::Rect bottom = panel::take(ctx, remaining, {.id = "status", .side = panel::Side::Bottom, .size = 24});
    const gui::Rect left = panel::take(ctx, remaining, {.id = "nav", .side = panel::Side::Left, .size = 196});
    const gui::Rect right = panel::take(ctx, remaining, {.id = "pane", .side = panel::Side::Right, .size = 300});
    EXPECT_EQ(bottom, (gui::Rect{{0, 596}, {800, 620}}));
    EXPECT_EQ(left, (gui::Rect{{0, 20}, {196, 596}}));
    EXPECT_EQ(right, (gui::Rect{{500, 20}, {800, 596}}));
    EXPECT_EQ(remaining, (gui::Rect{{196, 20}, {500, 596}}));
    // Never more than is left.
    const gui::Rect wide = panel::take(ctx, remaining, {.id = "wide", .side = panel::Side::Left, .size = 1000});
    // The left and right strips leave 500 - 196 = 304 points, so a request for 1000 gets 304.
    EXPECT_EQ(wide.width(), 304);
    EXPECT_EQ(remaining.width(), 0);
}

TEST(Panel, AResizableSizeIsKeptWithinItsLimits) {
    gui::Context ctx;
    const panel::Spec spec{.id = "task_pane", .side = panel::Side::Right, .size = 320, .min = 200, .max = 500,
                           .resizable = true};
    EXPECT_EQ(panel::size_of(ctx, spec), 320);
    // The memory is keyed by the panel's id; the 900 stored here comes back as the maximum, 500.
    ctx.memory.kept<float>("task_pane") = 900;
    EXPECT_EQ(panel::size_of(ctx, spec), 500);
    ctx.memory.kept<float>("task_pane") = 250;
    gui::Rect remaining{{0, 0}, {1000, 700}};
    EXPECT_EQ(panel::take(ctx, remaining, spec).width(), 250);
    const panel::Spec fixed{.id = "backstage_nav", .side = panel::Side::Left, .size = 196, .min = 196, .max = 196};
    ctx.memory.kept<float>("backstage_nav") = 400;
    EXPECT_EQ(panel::size_of(ctx, fixed), 196) << "a fixed panel ignores memory";
}

}  // namespace
