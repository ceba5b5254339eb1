#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "grid_frame_fixture.h"
#include "orlith_ui/selection_glide.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_ui::gui::Rect;
using orlith_ui::selection_glide::GlideInput;
using orlith_ui::selection_glide::SelectionGlide;

constexpr Rect VIEW{{0, 0}, {800, 600}};
constexpr Rect B2{{64, 20}, {128, 40}};
constexpr Rect B3{{64, 40}, {128, 60}};

GlideInput at(const char* range, Rect target, double now, std::uint64_t frame) {
    return {.doc = 1, .sheet = 0, .range = *RangeRef::parse(range), .target = target, .view = VIEW, .now = now,
            .frame_number = frame, .animate = true};
}

// A glide that has drawn B2 on frame 1 at time 1.
SelectionGlide settled_on_b2() {
    SelectionGlide g;
    (void)g.frame(at("B2", B2, 1, 1));
    return g;
}

TEST(SelectionGlide, OneRowDownEasesOutOverAnEighthOfASecond) {
    SelectionGlide g = settled_on_b2();
    EXPECT_EQ(g.frame(at("B3", B3, 1, 2)), B2) << "starts at the old place";
    EXPECT_TRUE(g.moving);
    const Rect mid = g.frame(at("B3", B3, 1.03, 3));
    EXPECT_NEAR(mid.min.y, 40 + 0.421875 * -20, 1e-3);
    EXPECT_NEAR(mid.max.y, 60 + 0.421875 * -20, 1e-3);
    EXPECT_EQ(mid.min.x, 64);
    EXPECT_TRUE(g.moving);
    EXPECT_EQ(g.frame(at("B3", B3, 1.12, 4)), B3);
    EXPECT_FALSE(g.moving);
}

TEST(SelectionGlide, JumpsWhenAGlideWouldMislead) {
    struct Case {
        const char* what;
        GlideInput input;
        bool glides;
    };
    const auto with = [](GlideInput in, auto change) {
        change(in);
        return in;
    };
    const GlideInput down = at("B3", B3, 1, 2);
    const float inf = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"one row down", down, true},
        {"another sheet", with(down, [](GlideInput& i) { i.sheet = 1; }), false},
        {"another document", with(down, [](GlideInput& i) { i.doc = 2; }), false},
        {"48 points past the view", with(down, [](GlideInput& i) { i.target = {{64, 628}, {128, 648}}; }), true},
        {"49 points past the view", with(down, [](GlideInput& i) { i.target = {{64, 629}, {128, 649}}; }), false},
        {"animation off", with(down, [](GlideInput& i) { i.animate = false; }), false},
        {"two frames later", with(down, [](GlideInput& i) { i.frame_number = 3; }), false},
        {"a non-finite edge", with(down, [&](GlideInput& i) { i.target.max.x = inf; }), false},
    };
    for (const Case& c : cases) {
        SelectionGlide g = settled_on_b2();
        const Rect drawn = g.frame(c.input);
        EXPECT_EQ(g.moving, c.glides) << c.what;
        if (!c.glides) {
            EXPECT_EQ(drawn, c.input.target) << c.what;
        }
    }
}

TEST(SelectionGlide, OffsetsStayWithinTheViewsSize) {
    SelectionGlide g;
    GlideInput first = at("B2", B2, 1, 1);
    first.view = {{0, 0}, {800, 100}};
    (void)g.frame(first);
    GlideInput next = at("B7", {{64, 130}, {128, 146}}, 1, 2);
    next.view = first.view;
    const Rect drawn = g.frame(next);
    EXPECT_EQ(drawn.min.y, 130 - 100) << "110 points up, held to the view's 100";
    EXPECT_EQ(drawn.max.y, 146 - 100);
    EXPECT_EQ(drawn.min.x, 64);
}

class GridGlide : public GridFrame {};

TEST_F(GridGlide, TheGridGlidesUnlessAControlRequestWaits) {
    frame();
    doc().sel = orlith_engine::selection::Selection::at({2, 1});
    frame();
    EXPECT_TRUE(app.selection_glide.moving) << "one row down glides";
    app.pending_input.push_back({});
    doc().sel = orlith_engine::selection::Selection::at({3, 1});
    frame();
    EXPECT_FALSE(app.selection_glide.moving) << "a queued input batch must see the target";
}

}  // namespace
