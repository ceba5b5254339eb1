/*
 * Feeds scripted pointer events to one sensed widget and checks the clicks, drags and hovers that
 * come back. The context carries the press from frame to frame, so the calls of a test build on
 * each other and their order matters. Times are in seconds and set by hand, since the gap between
 * two clicks decides whether they are a double click.
 */
#include <gtest/gtest.h>

#include <vector>

#include "orlith_ui/gui/response.h"

namespace {

namespace gui = orlith_ui::gui;
using gui::event::Button;
using gui::event::PointerMoved;

// Frames of one widget over (100, 100)-(200, 200), each with its events and time.
class ResponseFrames : public ::testing::Test {
protected:
    gui::Response frame(std::vector<gui::Event> events, double time) {
        ctx.input.events = std::move(events);
        ctx.input.time = time;
        auto r = gui::Response::sense(ctx, "w", {{100, 100}, {200, 200}});
        // Ends the frame after sensing, so that the next call counts as a new one.
        ctx.memory.end_frame();
        return r;
    }
    static Button press(float x, float y, bool down, gui::PointerButton b = gui::PointerButton::Primary) {
        return Button{x, y, b, down, {}};
    }

    gui::Context ctx;
};

TEST_F(ResponseFrames, PressAndReleaseInPlaceClicksAtTheRelease) {
    EXPECT_FALSE(frame({PointerMoved{150, 150}, press(150, 150, true)}, 0).clicked);
    // The pointer moved by (3, 2) since the press, too little for a drag, so the release is still
    // a click.
    auto r = frame({PointerMoved{153, 152}, press(153, 152, false)}, 0.1);
    EXPECT_EQ(r.clicked, gui::PointerButton::Primary);
    EXPECT_FALSE(r.drag_started);
    EXPECT_EQ(r.pointer, (gui::Vec2{153, 152}));
    EXPECT_TRUE(r.hovered);
}

TEST_F(ResponseFrames, MovingSixPointsStartsADragAtThePressOrigin) {
    frame({PointerMoved{150, 150}, press(150, 150, true)}, 0);
    auto small = frame({PointerMoved{154, 150}}, 0.02);
    EXPECT_FALSE(small.drag_started);
    // Now 6 points from the press, so the drag starts. The delta covers this frame alone: 156 -
    // 154 = 2, not 6. The next move goes from (156, 150) to (300, 160) and gives (144, 10).
    auto r = frame({PointerMoved{156, 150}}, 0.04);
    EXPECT_TRUE(r.drag_started);
    EXPECT_TRUE(r.dragged);
    EXPECT_EQ(r.press_origin, (gui::Vec2{150, 150}));
    EXPECT_EQ(r.drag_delta, (gui::Vec2{2, 0}));
    auto outside = frame({PointerMoved{300, 160}}, 0.06);
    EXPECT_TRUE(outside.dragged) << "a drag follows the pointer out of the widget";
    EXPECT_EQ(outside.drag_delta, (gui::Vec2{144, 10}));
    auto end = frame({press(300, 160, false)}, 0.08);
    EXPECT_TRUE(end.drag_stopped);
    EXPECT_FALSE(end.clicked) << "a drag is no click";
}

TEST_F(ResponseFrames, DoubleClicksWithin450Milliseconds) {
    struct Case {
        double gap;
        bool double_click;
    };
    for (auto c : {Case{0.4, true}, Case{0.5, false}}) {
        // A fresh context for each case, or the clicks of the case before could pair with these.
        gui::Context fresh;
        std::swap(ctx, fresh);
        // A press and its release within one frame still make a whole click.
        frame({PointerMoved{150, 150}, press(150, 150, true), press(150, 150, false)}, 10);
        auto r = frame({press(151, 150, true), press(151, 150, false)}, 10 + c.gap);
        EXPECT_TRUE(r.clicked) << c.gap;
        EXPECT_EQ(r.double_clicked, c.double_click) << c.gap;
    }
}

TEST_F(ResponseFrames, APressElsewhereIsNotThisWidgets) {
    // Events count in their order: the press falls at (50, 50), outside, and moving in afterwards
    // does not make it this widget's.
    auto r = frame({PointerMoved{50, 50}, press(50, 50, true), PointerMoved{150, 150}}, 0);
    EXPECT_TRUE(r.contains_pointer);
    EXPECT_FALSE(r.hovered) << "another widget holds the press";
    EXPECT_TRUE(r.primary_down);
    r = frame({press(150, 150, false)}, 0.1);
    EXPECT_FALSE(r.clicked);
    EXPECT_TRUE(r.hovered);
}

TEST_F(ResponseFrames, SecondaryClicksToo) {
    frame({PointerMoved{150, 150}, press(150, 150, true, gui::PointerButton::Secondary)}, 0);
    auto r = frame({press(150, 150, false, gui::PointerButton::Secondary)}, 0.1);
    // The value names the button, so code that wants primary clicks must compare it and not just
    // test that it is set.
    EXPECT_EQ(r.clicked, gui::PointerButton::Secondary);
}

}  // namespace
