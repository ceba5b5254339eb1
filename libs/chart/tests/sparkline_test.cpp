/*
 * Renders sparklines into small cells and checks the returned primitives against positions worked
 * out by hand. Most tests go through draw(), while the group settings test calls
 * render_sparkline() directly with a look made by look_of(). Much of the arithmetic rests on the
 * 100 × 20 cell, where a margin of 2 leaves an inner area of 96 × 16 with its bottom at y = 18.
 * The last test compares whole drawings with named references.
 */
#include "orlith_chart/sparkline.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "golden.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::sparkline;
namespace testing = orlith_chart::testing;

using orlith_model::features::SparklineKind;
using testing::all;
using Values = std::vector<std::optional<double>>;

constexpr Rgba BLUE{0x2B, 0x7C, 0xD3, 255};

std::vector<Prim> draw(SparklineKind kind, const Values& v, bool markers = false, float w = 100, float h = 20) {
    return render_sparkline(kind, v, BLUE, markers, w, h);
}

TEST(Sparkline, EmptyForUnusableCanvasOrNoValue) {
    struct Case {
        Values values;
        float w, h;
    };
    // A side of 0.5, NaN or 2e6 gives nothing, and neither does a list that is empty or has only
    // missing values. Markers are on, so even a lone marker would make the result non-empty.
    for (const Case& c : {Case{{1.0}, 0.5f, 20}, Case{{1.0}, 100, NAN}, Case{{1.0}, 100, 2e6f}, Case{{}, 100, 20},
                          Case{{std::nullopt, std::nullopt}, 100, 20}}) {
        EXPECT_TRUE(draw(SparklineKind::Line, c.values, true, c.w, c.h).empty()) << c.w << " x " << c.h;
    }
}

TEST(Sparkline, MarginAndMarkerRadiusFollowHeight) {
    // One value: a single centred marker whether or not markers are on.
    for (bool markers : {false, true}) {
        for (auto [h, margin, radius] : {std::tuple{10.0f, 1.0f, 1.0f}, std::tuple{40.0f, 2.0f, 3.0f}}) {
            const auto list = draw(SparklineKind::Line, {7.0}, markers, 100, h);
            ASSERT_EQ(list.size(), 1u);
            const auto& c = std::get<Prim::Circle>(list[0]);
            EXPECT_FLOAT_EQ(c.cx, 50);
            // The margins cancel out, so the centre is at h / 2: 5 for the height of 10 and 20 for
            // the height of 40.
            EXPECT_FLOAT_EQ(c.cy, margin + (h - 2 * margin) / 2);
            EXPECT_FLOAT_EQ(c.r, radius);
        }
    }
}

TEST(Sparkline, LineRunsAndMarkers) {
    const auto flat = draw(SparklineKind::Line, {3.0, 3.0, 3.0});
    ASSERT_EQ(all<Prim::Polyline>(flat).size(), 1u);
    // Equal values have no range to scale by; the line then runs at mid-height, 10 of 20.
    for (Point p : all<Prim::Polyline>(flat)[0]->points) EXPECT_FLOAT_EQ(p.y, 10);

    // The lone first point is a one-point run and draws no line.
    const Values gapped{1.0, std::nullopt, 3.0, 4.0};
    const auto plain = draw(SparklineKind::Line, gapped);
    ASSERT_EQ(plain.size(), 1u);
    const auto& run = std::get<Prim::Polyline>(plain[0]);
    ASSERT_EQ(run.points.size(), 2u);
    // The missing cell keeps its place: index 2 of 0 to 3 lies at 2 + 96 × 2 / 3 = 66. The next
    // line has the highest value, 4, touching the top margin.
    EXPECT_FLOAT_EQ(run.points[0].x, 2 + 96 * 2.0f / 3);
    EXPECT_FLOAT_EQ(run.points[1].y, 2);
    const auto marked = draw(SparklineKind::Line, gapped, true);
    // The lone first point has no line but still gets its marker, so all three present values are
    // marked.
    EXPECT_EQ(all<Prim::Circle>(marked).size(), 3u);
    EXPECT_TRUE(std::holds_alternative<Prim::Polyline>(marked[0])) << "markers come after the lines";
}

TEST(Sparkline, LongRunsAreThinned) {
    struct Case {
        std::size_t n, points;
    };
    // 1667 is 5000 / 3 rounded up, as when every third value is kept, and 1961 is 100,000 / 51
    // rounded up. A run of 1000 is kept whole.
    for (const Case& c : {Case{1000, 1000}, Case{5000, 1667}, Case{100'001, 1961}}) {
        Values v(c.n);
        for (std::size_t i = 0; i < c.n; ++i) v[i] = static_cast<double>(i % 7);
        const auto list = draw(SparklineKind::Line, v, false, 500, 20);
        ASSERT_EQ(list.size(), 1u) << c.n;
        EXPECT_EQ(std::get<Prim::Polyline>(list[0]).points.size(), c.points) << c.n;
    }
    // The 100,001st value lies beyond the limit: a spike there changes nothing.
    Values v(100'001, 1.0);
    // This 2 gives the scale a range of 1 to 2, so the last drawn value, 1, lies at the bottom, y
    // = 18. With equal values only, the line would be flat at 10, and if the 1e9 counted, the line
    // would end at the top.
    v[1] = 2;
    v.back() = 1e9;
    const auto list = draw(SparklineKind::Line, v);
    EXPECT_FLOAT_EQ(std::get<Prim::Polyline>(list[0]).points.back().y, 18);
}

TEST(Sparkline, Bars) {
    struct Bar {
        float y, h;
        Rgba fill;
    };
    struct Case {
        SparklineKind kind;
        Values values;
        std::vector<Bar> bars;  // on a 100 × 20 cell: margin 2, bottom 18, inner height 16
    };
    // Columns grow from a zero line that is part of the scale. For -1 and 3 the span is 4, so one
    // unit is 4 high and zero lies at y = 14: -1 fills 14 to 18 and 3 fills 2 to 14. Win/loss bars
    // are each half the inner height, whatever the value, and a zero draws none. A zero column
    // still gets a sliver 0.5 high.
    const std::vector<Case> cases{
        {SparklineKind::Column, {2.0, 4.0}, {{10, 8, BLUE}, {2, 16, BLUE}}},
        {SparklineKind::Column, {-1.0, 3.0}, {{14, 4, NEGATIVE_COLOR}, {2, 12, BLUE}}},
        {SparklineKind::WinLoss, {5.0, 0.0, -2.0}, {{2, 8, BLUE}, {10, 8, NEGATIVE_COLOR}}},
        {SparklineKind::Column, {0.0, 0.0}, {{18, 0.5, BLUE}, {18, 0.5, BLUE}}},
    };
    for (const Case& c : cases) {
        const auto list = draw(c.kind, c.values, true);
        const auto rects = all<Prim::Rect>(list);
        ASSERT_EQ(rects.size(), c.bars.size());
        for (std::size_t i = 0; i < rects.size(); ++i) {
            EXPECT_NEAR(rects[i]->y, c.bars[i].y, 1e-4) << i;
            EXPECT_NEAR(rects[i]->h, c.bars[i].h, 1e-4) << i;
            EXPECT_EQ(rects[i]->fill, c.bars[i].fill) << i;
        }
    }
}

// A group's settings from a file: its line weight, how empty cells draw, its order, the
// points it marks in their own colours and its axis.
TEST(Sparkline, GroupSettingsFromAFile) {
    using orlith_model::features::SparklineGroupKept;
    using orlith_model::style::Color;
    // Unpacks a 0xRRGGBB number: each shift brings one channel to the low byte and the cast drops
    // the rest. 0x000080 becomes {0, 0, 0x80}, opaque.
    const auto resolve = [](const Color& c) -> std::optional<Rgba> {
        return Rgba{std::uint8_t(c.rgb() >> 16), std::uint8_t(c.rgb() >> 8), std::uint8_t(c.rgb()), 255};
    };
    constexpr Rgba GREEN{0, 0xFF, 0, 255}, NAVY{0, 0, 0x80, 255}, RED{0xFF, 0, 0, 255}, GREY{0x11, 0x11, 0x11, 255};
    // colorLow is set without a matching "low" flag, which checks that a colour alone doesn't mark
    // a point.
    const SparklineGroupKept marked{1,
                                    {{"lineWeight", "3"}, {"displayEmptyCellsAs", "span"}, {"first", "1"},
                                     {"high", "1"}, {"negative", "1"}, {"displayXAxis", "1"}},
                                    {{"colorFirst", Color::Rgb(0x00FF00)}, {"colorHigh", Color::Rgb(0x000080)},
                                     {"colorNegative", Color::Rgb(0xFF0000)}, {"colorAxis", Color::Rgb(0x111111)},
                                     {"colorLow", Color::Rgb(0x111111)}},
                                    ""};
    // On a 100 × 20 cell: margin 2, inner 96 × 16; values 1, none, 5, -2 span -2 to 5.
    const auto list = render_sparkline(SparklineKind::Line, Values{1.0, std::nullopt, 5.0, -2.0}, BLUE, false, 100, 20,
                                       look_of(marked, resolve));
    const auto lines = all<Prim::Polyline>(list);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->points.size(), 3u) << "the run spans the empty cell";
    EXPECT_FLOAT_EQ(lines[0]->width, 3);
    EXPECT_EQ(lines[1]->color, GREY) << "the axis";
    // The axis lies at value zero, 2 of the 7 units above the bottom: 18 - 32 / 7, about 13.43.
    EXPECT_FLOAT_EQ(lines[1]->points[0].y, 18 - 16 * 2.0f / 7);
    std::vector<std::pair<float, Rgba>> circles;
    // Markers are off in this call, so these circles come from the group's own flags. Fill is
    // optional and is dereferenced here, so each circle must have one.
    for (const auto* c : all<Prim::Circle>(list)) circles.emplace_back(c->cx, *c->fill);
    EXPECT_EQ(circles, (std::vector<std::pair<float, Rgba>>{{2, GREEN}, {2 + 64, NAVY}, {98, RED}}))
        << "the first, highest and negative points; the lowest is not asked for";

    // Empty cells draw as zero unless the file says otherwise; right to left reverses the
    // order; a hand-set axis clamps what lies outside it.
    const SparklineGroupKept reversed{1, {{"rightToLeft", "1"}, {"maxAxisType", "custom"}, {"manualMax", "2"}}, {}, ""};
    // Right to left, the values come out as 3, empty, 1 on a scale of 0 to 2. The last bar is thus
    // half of 16, which is 8.
    const auto flipped = render_sparkline(SparklineKind::Column, Values{1.0, std::nullopt, 3.0}, BLUE, false, 100, 20,
                                          look_of(reversed, resolve));
    const auto rects = all<Prim::Rect>(flipped);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_FLOAT_EQ(rects[0]->h, 16) << "3 is clamped to the top, 2";
    EXPECT_FLOAT_EQ(rects[1]->h, 0.5f) << "the empty cell is a zero";
    EXPECT_FLOAT_EQ(rects[2]->h, 8);
}

TEST(Sparkline, Golden) {
    // One list with a negative, a gap, a zero and a fraction goes through all three kinds, so each
    // reference covers those cases together.
    const Values v{3.0, -1.0, std::nullopt, 4.0, 0.0, 2.5};
    testing::expect_golden("sparkline_line", draw(SparklineKind::Line, v, true, 60, 15));
    testing::expect_golden("sparkline_column", draw(SparklineKind::Column, v, false, 60, 15));
    testing::expect_golden("sparkline_winloss", draw(SparklineKind::WinLoss, v, false, 60, 15));
}

}  // namespace
