#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "orlith_ui/grid/zoom_glide.h"
#include "orlith_ui/grid/zoom_step.h"

namespace {

using orlith_ui::grid::glide_zoom;
using orlith_ui::grid::take_zoom_input;
using orlith_ui::grid::wheel_zoom_step;
using orlith_ui::grid::ZoomGlide;
using orlith_ui::grid::ZoomSubject;

TEST(WheelZoomStep, WalksTheStopsAtLeastFivePercentButNeverSkipsOneHundred) {
    struct Case {
        std::uint16_t current;
        bool in;
        std::uint16_t next;
    };
    const Case cases[] = {{100, true, 120}, {100, false, 85}, {98, true, 100}, {101, false, 100},
                          {104, true, 120}, {11, false, 10},  {400, true, 400}, {10, false, 10},
                          {0, true, 12},    {1000, false, 340}, {380, true, 400}, {12, false, 10}};
    for (const auto& c : cases) EXPECT_EQ(wheel_zoom_step(c.current, c.in), c.next) << c.current << " " << c.in;
}

constexpr ZoomSubject SHEET{7, 0, 100};

TEST(ZoomInput, StepsFromTheAccumulatedWheelLines) {
    struct Case {
        float first;
        double pause;
        float second;
        std::uint16_t target;  // 100: no stop taken
    };
    const Case cases[] = {
        {3, 0, 0, 170},       // 100, 120, 140, 170
        {0.5f, 0, 0, 100},    // half a line past a stop is no step
        {0.6f, 0, 0, 120},
        {0.5f, 0.5, 0.5f, 120},  // within the pause the halves add up
        {0.5f, 0.8, 0.5f, 100},  // after it the first half is forgotten
        {-1, 0, 0, 85},
        {100, 0, 0, 400},  // bounded, and the top stop holds
    };
    for (const auto& c : cases) {
        std::optional<ZoomGlide> glide;
        take_zoom_input(glide, SHEET, c.first, 1.0);
        take_zoom_input(glide, SHEET, c.second, 1.0 + c.pause);
        ASSERT_TRUE(glide);
        EXPECT_EQ(glide->target, c.target) << c.first << " " << c.pause << " " << c.second;
        EXPECT_EQ(glide->gliding, c.target != 100) << c.first;
    }
}

TEST(ZoomInput, KeepsSteppingFromTheTargetWhileGliding) {
    std::optional<ZoomGlide> glide;
    take_zoom_input(glide, SHEET, 1, 0);
    EXPECT_EQ(glide->target, 120);
    take_zoom_input(glide, SHEET, 1, 0.1);
    EXPECT_EQ(glide->target, 140);
    // Another sheet's input starts over from that sheet's zoom.
    take_zoom_input(glide, {7, 1, 50}, 1, 0.2);
    EXPECT_EQ(glide->sheet, 1u);
    EXPECT_EQ(glide->target, 60);
}

TEST(ZoomGlide, MovesAtLeastOnePercentAFrameAndNeverPassesTheTarget) {
    for (float dt : {0.0f, 1.0f / 60, 0.1f, 5.0f}) {
        std::optional<ZoomGlide> glide = ZoomGlide{7, 0, 0, 0, true, 170, 100};
        std::uint16_t zoom = 100;
        int frames = 0;
        while (glide->gliding && frames < 200) {
            const auto z = glide_zoom(glide, {7, 0, zoom}, 0, dt, true);
            ASSERT_TRUE(z);
            EXPECT_GE(*z, zoom + 1) << dt;
            EXPECT_LE(*z, 170) << dt;
            zoom = *z;
            ++frames;
        }
        EXPECT_EQ(zoom, 170) << dt;
        EXPECT_FALSE(glide_zoom(glide, {7, 0, zoom}, 0, dt, true)) << "an arrived glide sets nothing";
    }
}

TEST(ZoomGlide, JumpsWithoutAnimation) {
    std::optional<ZoomGlide> glide = ZoomGlide{7, 0, 0, 0, true, 50, 100};
    EXPECT_EQ(glide_zoom(glide, SHEET, 0, 1.0f / 60, false), 50);
    EXPECT_FALSE(glide->gliding);
}

TEST(ZoomGlide, StopsWhenSomethingElseChangedTheZoom) {
    std::optional<ZoomGlide> glide = ZoomGlide{7, 0, 0, 0, true, 170, 100};
    EXPECT_FALSE(glide_zoom(glide, {7, 0, 85}, 0, 1.0f / 60, true));
    EXPECT_FALSE(glide->gliding);
}

TEST(ZoomGlide, AnotherSheetsGlideIsReplacedWithoutMoving) {
    std::optional<ZoomGlide> glide = ZoomGlide{7, 0, 0, 2.5f, true, 170, 100};
    EXPECT_FALSE(glide_zoom(glide, {7, 1, 100}, 3.0, 1.0f / 60, true));
    EXPECT_EQ(glide->sheet, 1u);
    EXPECT_FALSE(glide->gliding);
    EXPECT_EQ(glide->steps, 0);
    EXPECT_EQ(glide->last_time, 3.0);
}

}  // namespace
