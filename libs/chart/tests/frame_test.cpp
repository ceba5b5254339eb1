/*
 * Checks how frame lays out and draws the axes around a plot, and how Ctx::fit shortens the
 * labels. Each test builds a Ctx on a predictable measure, calls frame, then compares the returned
 * plot box with the primitives left in ctx.prims. The call counter of CharMeasure bounds the
 * measuring work, and three whole display lists are held against golden files.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "golden.h"
#include "orlith_chart/render.h"
#include "orlith_core/utf8.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using testing::CharMeasure;

// Gives every text a width of 20, so a margin that depends on label width can be worked out by
// hand.
class FixedMeasure : public Measure {
public:
    float text_width(std::string_view, bool, float) const override { return 20; }
};

const axis::Fmt GENERAL = axis::Fmt::make("General");

// The pointers lead into ctx.prims, so they hold only until something more is drawn.
std::vector<const Prim::Text*> texts(const Ctx& ctx) {
    std::vector<const Prim::Text*> out;
    for (const Prim& p : ctx.prims) {
        if (const auto* t = std::get_if<Prim::Text>(&p)) out.push_back(t);
    }
    return out;
}

std::vector<const Prim::Polyline*> lines_in(const Ctx& ctx, Rgba color) {
    std::vector<const Prim::Polyline*> out;
    for (const Prim& p : ctx.prims) {
        const auto* l = std::get_if<Prim::Polyline>(&p);
        if (l && l->color == color) out.push_back(l);
    }
    return out;
}

std::vector<std::string> numbered(std::size_t n, std::string_view prefix) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(std::string(prefix) + std::to_string(i + 1));
    return out;
}

TEST(CtxFit, ShortensWithAnEllipsis) {
    CharMeasure m;
    Ctx ctx(m);
    // At size 2 a character is exactly 1 wide, so the last argument reads as a number of
    // characters. In a width of 4, three letters and the ellipsis fit; in 1.5 only a bare ellipsis
    // would, and the result is empty instead.
    EXPECT_EQ(ctx.fit("short", 2, 5), "short");
    EXPECT_EQ(ctx.fit("abcdef", 2, 4), "abc\u2026");
    EXPECT_EQ(ctx.fit("abcdef", 2, 1.5f), "");
    EXPECT_EQ(ctx.fit("abcdef", 2, 0.5f), "");
    // Cuts fall between characters, not bytes: each é takes two bytes but counts once.
    EXPECT_EQ(ctx.fit("\u00e9t\u00e9s", 2, 3), "\u00e9t\u2026");

    m.calls = 0;
    const std::string long_text(1000, 'x');
    EXPECT_EQ(ctx.fit(long_text, 2, 300), std::string(299, 'x') + "\u2026");
    // One call measures the whole text, the others one shortened candidate each.
    EXPECT_EQ(m.calls, 1u + 101u);  // 399 down to 299 characters
    m.calls = 0;
    EXPECT_EQ(ctx.fit(long_text, 2, 0.5f), "");
    // Nothing fits here, yet the tries stop at 400, not 1,000: shortening starts from 399 letters
    // however long the text is.
    EXPECT_EQ(m.calls, 1u + 400u);
}

TEST(Frame, LeftMarginFollowsTheWidestValueLabel) {
    FixedMeasure m;
    const std::vector<std::string> cats{"a"};
    // The margin is the label width of 20 plus 6. In a frame only 50 wide it is held to 20
    // instead.
    for (auto [width, left] : {std::pair{400.0f, 26.0f}, std::pair{50.0f, 20.0f}}) {
        Ctx ctx(m);
        const Box plot = frame(ctx, {0, 0, width, 300}, XAxis::Cats{cats}, {GENERAL, {0, 100, 20}}, std::nullopt,
                               false, false);
        EXPECT_FLOAT_EQ(plot.x, left) << width;
    }
}

TEST(Frame, ThinsAndShortensManyCategoryLabels) {
    CharMeasure m;
    Ctx ctx(m);
    const auto cats = numbered(1000, "Category ");
    // Value labels are 1 to 3 characters: left margin 19.5, right 4, plot 500 wide.
    const Box plot = frame(ctx, {0, 0, 523.5f, 300}, XAxis::Cats{cats}, {GENERAL, {0, 100, 20}}, std::nullopt, false,
                           false);
    ASSERT_FLOAT_EQ(plot.w, 500);
    // 500 wide over 1,000 categories.
    const float band = 0.5f;
    std::vector<const Prim::Text*> below;
    for (const auto* t : texts(ctx)) {
        if (t->y > plot.y + plot.h) below.push_back(t);
    }
    ASSERT_FALSE(below.empty());
    // Widest of the first labels: "Category 1000" at 58.5, plus 6 → k = ceil(64.5 / 0.5) = 129.
    const std::size_t k = 129;
    // Every 129th category gets a label, counted from the first and rounded up: 1000 / 129 gives
    // 8.
    ASSERT_EQ(below.size(), (1000 + k - 1) / k);
    for (std::size_t j = 0; j < below.size(); ++j) {
        const std::size_t i = j * k;
        // Label j belongs to category j × k and is centred on that category's own band: j = 1 is
        // category index 129, at 129.5 × 0.5 = 64.75 from the plot's left.
        EXPECT_NEAR(below[j]->x, plot.x + (static_cast<float>(i) + 0.5f) * band, 1e-4);
        // A label may use the room of k bands less 2, here 64.5 - 2 = 62.5.
        EXPECT_LE(m.text_width(below[j]->text, false, 9), static_cast<float>(k) * band - 2);
        // A shortened label must still begin like its own category's name.
        EXPECT_EQ(below[j]->text.rfind(cats[i].substr(0, 3), 0), 0u) << below[j]->text;
    }
}

TEST(Frame, CategoryAxisLineSitsAtZeroOrTheBottom) {
    CharMeasure m;
    const std::vector<std::string> cats{"a", "b"};
    struct Case {
        axis::Scale scale;
        float frac_from_bottom;
    };
    // From -20 to 80, zero lies 20 / 100 = 0.2 of the way up. The other two scales do not contain
    // zero, and the line stays at the bottom even when all values are negative.
    for (Case c : {Case{{-20, 80, 20}, 0.2f}, Case{{90, 102, 2}, 0}, Case{{-102, -90, 2}, 0}}) {
        Ctx ctx(m);
        const Box plot = frame(ctx, {0, 0, 300, 200}, XAxis::Cats{cats}, {GENERAL, c.scale}, std::nullopt, false, true);
        const auto axis = lines_in(ctx, AXIS_COLOR);
        ASSERT_EQ(axis.size(), 1u);
        EXPECT_NEAR(axis[0]->points[0].y, plot.y + plot.h - c.frac_from_bottom * plot.h, 1e-4) << c.scale.min;
    }
}

TEST(Frame, HorizontalBarsListTheFirstCategoryAtTheBottom) {
    CharMeasure m;
    Ctx ctx(m);
    const std::vector<std::string> cats{"first", "second", "third"};
    frame(ctx, {0, 0, 300, 200}, XAxis::Cats{cats}, {GENERAL, {0, 100, 20}}, std::nullopt, true, false);
    // Starts at -1 so that a label that was not drawn fails the checks below. Since y grows
    // downwards, the first category has the larger y.
    float first_y = -1;
    float third_y = -1;
    for (const auto* t : texts(ctx)) {
        if (t->text == "first") first_y = t->y;
        if (t->text == "third") third_y = t->y;
    }
    EXPECT_GT(first_y, third_y);
    EXPECT_GT(third_y, 0);
}

TEST(Frame, DrawsNothingInATinyPlot) {
    CharMeasure m;
    Ctx ctx(m);
    const std::vector<std::string> cats{"a"};
    // The plot box is still returned when it is too low to draw in.
    const Box plot = frame(ctx, {0, 0, 300, 26}, XAxis::Cats{cats}, {GENERAL, {0, 100, 20}}, std::nullopt, false, true);
    EXPECT_LE(plot.h, 4);
    EXPECT_TRUE(ctx.prims.empty());
}

TEST(Frame, MeasuresAtMostTwoThousandCategories) {
    CharMeasure m;
    Ctx ctx(m);
    const auto cats = numbered(20'000, "");
    frame(ctx, {0, 0, 600, 300}, XAxis::Cats{cats}, {GENERAL, {0, 100, 20}}, std::nullopt, false, false);
    // 2,000 for the margin and six value labels; the few drawn labels each take
    // a handful of fitting measures; never one per category.
    const std::size_t drawn = texts(ctx).size() - 6;
    // The six value labels, 0 to 100 in steps of 20, are taken off, so this counts category labels
    // only.
    EXPECT_LT(drawn, 40u);
    EXPECT_LE(m.calls, 2000u + 6u + 4 * drawn);
}

TEST(Frame, GoldenDisplayLists) {
    CharMeasure m;
    const std::vector<std::string> cats{"North", "South", "East", "West"};
    const axis::Fmt percent = axis::Fmt::make("0%");
    {
        Ctx ctx(m);
        // A second value axis, in percent, is passed along with the categories.
        frame(ctx, {10, 20, 300, 200}, XAxis::Cats{cats}, {GENERAL, {-20, 80, 20}},
              ValAxis{percent, {0, 1, 0.25}}, false, true);
        testing::expect_golden("frame_vertical", ctx.prims);
    }
    {
        Ctx ctx(m);
        // The x axis is a value axis here, with no categories.
        frame(ctx, {0, 0, 320, 240}, ValAxis{GENERAL, {-4, 12, 2}}, {GENERAL, {0, 120, 20}}, std::nullopt, false,
              false);
        testing::expect_golden("frame_scatter", ctx.prims);
    }
    {
        Ctx ctx(m);
        frame(ctx, {0, 0, 300, 160}, XAxis::Cats{cats}, {GENERAL, {0, 140, 20}}, std::nullopt, true, true);
        testing::expect_golden("frame_horizontal", ctx.prims);
    }
}

}  // namespace
