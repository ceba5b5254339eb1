/*
 * Checks where a pop-up's top-left corner ends up when the wanted place would push it out of the
 * window.
 */
#include <gtest/gtest.h>

#include "orlith_ui/gui/popup_corner.h"

namespace {

using orlith_ui::gui::Rect;
using orlith_ui::gui::Vec2;

// A 1000 by 800 window; a 200 by 300 pop-up.
constexpr Rect WINDOW{{0, 0}, {1000, 800}};
constexpr Vec2 SIZE{200, 300};

// Each axis is settled separately. Wanted at 610, a height of 300 would end at 910, past 800; the
// pop-up was to start 10 below the anchor's bottom at 600, so it ends 10 above its top: 580 - 10 -
// 300 = 270. With the anchor's top at 150 there is no room above, and 800 - 300 = 500 remains.
TEST(PopupCorner, KeepsThePopupInsideTheWindow) {
    const struct {
        const char* what;
        Vec2 wanted;
        Rect anchor;
        Vec2 size;
        Vec2 corner;
    } cases[] = {
        {"fits where wanted", {100, 100}, {{100, 80}, {120, 100}}, SIZE, {100, 100}},
        {"past the left edge: from the anchor's left edge", {-114, 110}, {{60, 92}, {74, 100}}, SIZE, {60, 110}},
        {"past the right edge: ends there", {900, 100}, {{900, 100}, {900, 100}}, SIZE, {800, 100}},
        {"past the bottom: above the anchor, as far as it was to be below", {300, 610}, {{290, 580}, {310, 600}},
         SIZE, {300, 270}},
        {"a point anchor flips above the point", {300, 700}, {{300, 700}, {300, 700}}, SIZE, {300, 400}},
        {"no room above: ends at the bottom", {300, 650}, {{300, 150}, {320, 650}}, SIZE, {300, 500}},
        {"larger than the window: its top-left corner", {50, 50}, {{50, 50}, {50, 50}}, {1200, 900}, {0, 0}},
        {"size unknown yet: where wanted", {990, 790}, {{990, 790}, {990, 790}}, {0, 0}, {990, 790}},
    };
    for (const auto& c : cases) {
        const Vec2 corner = orlith_ui::gui::popup_corner(c.wanted, c.anchor, c.size, WINDOW);
        EXPECT_EQ(corner, c.corner) << c.what << ": got " << corner.x << ", " << corner.y;
    }
}

}  // namespace
