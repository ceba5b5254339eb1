/*
 * Checks the box plot statistics and the shapes drawn from them. The statistics tests call
 * box_stats directly, while the drawing tests render through Drawn and inspect the list of
 * primitives. Drawn reads the plot box and value scale back from its own output, so expected
 * positions follow the layout instead of repeating its margins.
 */
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "char_measure.h"
#include "orlith_chart/box_stats.h"
#include "orlith_chart/category_plots.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using testing::all;
using testing::CharMeasure;
using Values = std::vector<std::optional<double>>;

// The drawing tests find the shapes of a series by these colours.
constexpr Rgba BLUE{40, 80, 200, 255};
constexpr Rgba WHITE{255, 255, 255, 255};

SeriesData series(std::string name, Values values) {
    SeriesData s;
    s.name = std::move(name);
    s.values = std::move(values);
    s.color = BLUE;
    return s;
}

// Renders on construction. measure must stay declared before ctx, which is initialised from it,
// because members are built in declaration order.
struct Drawn {
    CharMeasure measure;
    Ctx ctx{measure};
    Box plot;
    double lo = 0, hi = 0;  // the value scale, read from the lowest and highest tick labels

    Drawn(const std::vector<SeriesData>& series, float width = 400) {
        box_whisker(ctx, true, series, {0, 0, width, 300});
        plot = testing::plot_of(ctx.prims);
        std::tie(lo, hi) = testing::tick_span(ctx.prims, plot);
    }
    // Canvas y grows downwards, so hi maps to the top of the plot and lo to its bottom.
    float y(double v) const { return plot.y + plot.h - static_cast<float>((v - lo) / (hi - lo)) * plot.h; }
};

TEST(BoxStats, InclusiveQuartilesMatchTheReferenceTable) {
    // quartiles.txt is written by quartiles.py with Python's statistics.quantiles.
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/quartiles.txt");
    ASSERT_TRUE(in);
    std::string row;
    int rows = 0;
    // A row lists the values, a bar, then the three quartiles, as in "1 2 3 | 1.5 2 2.5".
    while (std::getline(in, row)) {
        std::istringstream fields(row);
        std::vector<double> values;
        std::string word;
        while (fields >> word && word != "|") values.push_back(std::stod(word));
        double q1 = 0, median = 0, q3 = 0;
        fields >> q1 >> median >> q3;
        const BoxStats s = box_stats(values);
        // The tolerance is absolute near zero and grows with the expected value, so large
        // quartiles are not held to an impossible precision.
        const auto near = [](double got, double want) { return std::abs(got - want) <= 1e-12 * (1 + std::abs(want)); };
        EXPECT_TRUE(near(s.q1, q1)) << row << " q1 " << s.q1;
        EXPECT_TRUE(near(s.median, median)) << row << " median " << s.median;
        EXPECT_TRUE(near(s.q3, q3)) << row << " q3 " << s.q3;
        ++rows;
    }
    // An empty or truncated table would otherwise pass without comparing much.
    EXPECT_GE(rows, 10);
}

TEST(BoxStats, FencesWhiskersMeanAndOutliers) {
    // The quartiles are 2 and 4, so the fences lie 1.5 · 2 = 3 beyond them at -1 and 7. Whiskers
    // stop at the outermost values inside, 1 and 4, while the mean still counts the outlier: 110 /
    // 5 = 22.
    const std::vector<double> spread{1, 2, 3, 4, 100};
    const BoxStats s = box_stats(spread);
    EXPECT_EQ(s.low, 1);
    EXPECT_EQ(s.high, 4);  // the upper fence is 7
    EXPECT_EQ(s.mean, 22);
    EXPECT_EQ(s.outliers, std::vector<double>{100});

    const std::vector<double> one{5};
    const BoxStats single = box_stats(one);
    EXPECT_EQ((std::vector{single.q1, single.median, single.q3, single.low, single.high}),
              (std::vector<double>{5, 5, 5, 5, 5}));
    EXPECT_TRUE(single.outliers.empty());

    // Of 26,000 sorted values the quartiles fall near positions 6,500 and 19,500, both among the
    // zeros.
    std::vector<double> many(20'000, 0.0);
    for (std::size_t i = 0; i < 6000; ++i) many.push_back(1e6 + double(i));
    std::sort(many.begin(), many.end());
    // q1 = q3 = 0, so every large value lies outside; only the first 5000 are kept.
    const BoxStats crowded = box_stats(many);
    ASSERT_EQ(crowded.outliers.size(), MAX_OUTLIERS);
    // The kept outliers are the smallest ones, in ascending order.
    EXPECT_EQ(crowded.outliers.front(), 1e6);
    EXPECT_EQ(crowded.outliers.back(), 1e6 + 4999);
}

TEST(BoxWhisker, DrawsWhiskersCapsBoxMedianMeanAndOutliersInOrder) {
    // The same five numbers as in the fences test, shuffled and with a gap, so the statistics are
    // again 1, 2, 3, 4 and 4 with a mean of 22.
    const Drawn d({series("S", {4.0, 100.0, 1.0, std::nullopt, 3.0, 2.0})});
    std::vector<const Prim*> plot_prims;
    for (const Prim& p : d.ctx.prims) {
        const auto* l = std::get_if<Prim::Polyline>(&p);
        // Lines in other colours are left out, so the indexes below count just the shapes of the
        // box plot, in drawing order.
        if (std::holds_alternative<Prim::Rect>(p) || std::holds_alternative<Prim::Circle>(p) ||
            (l && (l->color == BLUE || l->color == WHITE))) {
            plot_prims.push_back(&p);
        }
    }
    // Two whiskers, two caps, the box, the median, two strokes for the mean and one outlier.
    ASSERT_EQ(plot_prims.size(), 9u);
    const float cx = d.plot.x + d.plot.w / 2;
    // With a single series the band is the whole plot; the box takes 0.4 of it, up to 80.
    const float bw = std::min(0.4f * d.plot.w, 80.0f);
    const auto seg = [&](std::size_t i) { return std::get<Prim::Polyline>(*plot_prims[i]).points; };
    const auto expect_seg = [](const std::vector<Point>& got, Point a, Point b, const char* what) {
        ASSERT_EQ(got.size(), 2u) << what;
        EXPECT_NEAR(got[0].x, a.x, 1e-3) << what;
        EXPECT_NEAR(got[0].y, a.y, 1e-3) << what;
        EXPECT_NEAR(got[1].x, b.x, 1e-3) << what;
        EXPECT_NEAR(got[1].y, b.y, 1e-3) << what;
    };
    // The upper quartile is also the highest value inside the fence, so this whisker has no length
    // but is still drawn and keeps its place in the order.
    expect_seg(seg(0), {cx, d.y(4)}, {cx, d.y(4)}, "upper whisker");
    expect_seg(seg(1), {cx, d.y(2)}, {cx, d.y(1)}, "lower whisker");
    expect_seg(seg(2), {cx - bw / 4, d.y(4)}, {cx + bw / 4, d.y(4)}, "upper cap");
    expect_seg(seg(3), {cx - bw / 4, d.y(1)}, {cx + bw / 4, d.y(1)}, "lower cap");
    const auto& box = std::get<Prim::Rect>(*plot_prims[4]);
    EXPECT_EQ(box.fill, BLUE);
    EXPECT_NEAR(box.y, d.y(4), 1e-3);
    // The box hangs from the upper quartile at 4 down to the lower one at 2.
    EXPECT_NEAR(box.h, d.y(2) - d.y(4), 1e-3);
    EXPECT_NEAR(box.w, bw, 1e-3);
    expect_seg(seg(5), {cx - bw / 2, d.y(3)}, {cx + bw / 2, d.y(3)}, "median");
    // The mean, 22, lies far above the box and is still crossed.
    expect_seg(seg(6), {cx - 3, d.y(22) - 3}, {cx + 3, d.y(22) + 3}, "mean");
    expect_seg(seg(7), {cx - 3, d.y(22) + 3}, {cx + 3, d.y(22) - 3}, "mean");
    const auto& outlier = std::get<Prim::Circle>(*plot_prims[8]);
    EXPECT_NEAR(outlier.cy, d.y(100), 1e-3);
    EXPECT_EQ(outlier.r, 2.5f);
    // Outliers are outlines, not filled dots.
    EXPECT_FALSE(outlier.fill.has_value());
}

TEST(BoxWhisker, OneValueGivesAFlatBoxWithoutOutliers) {
    const Drawn d({series("S", {7.0})});
    const auto boxes = all<Prim::Rect>(d.ctx.prims, BLUE);
    ASSERT_EQ(boxes.size(), 1u);
    // Equal quartiles would give a height of 0; the box is drawn 0.5 high instead.
    EXPECT_EQ(boxes[0]->h, 0.5f);
    EXPECT_TRUE(all<Prim::Circle>(d.ctx.prims).empty());
}

TEST(BoxWhisker, BoxWidthFollowsTheBand) {
    std::vector<SeriesData> hundred;
    for (int i = 0; i < 100; ++i) hundred.push_back(series("S" + std::to_string(i), {double(i)}));
    const Drawn narrow(hundred, 400);
    const auto boxes = all<Prim::Rect>(narrow.ctx.prims, BLUE);
    ASSERT_EQ(boxes.size(), 100u);
    // A hundred series split the plot into a hundred bands, far too narrow to reach the cap of 80.
    EXPECT_NEAR(boxes[0]->w, 0.4f * narrow.plot.w / 100, 1e-4);

    const Drawn wide({series("S", {1.0, 2.0})}, 1000);
    // Beyond 200, 0.4 of the width exceeds 80, so this guards the premise of the cap check.
    ASSERT_GT(wide.plot.w, 200);
    EXPECT_EQ(all<Prim::Rect>(wide.ctx.prims, BLUE).at(0)->w, 80.0f);
}

TEST(BoxWhisker, AnEmptySeriesKeepsItsSlotAndName) {
    const Drawn d({series("Empty", {std::nullopt}), series("Full", {1.0, 2.0, 3.0})});
    bool named = false;
    for (const auto* t : all<Prim::Text>(d.ctx.prims)) named = named || t->text == "Empty";
    EXPECT_TRUE(named);
    const auto boxes = all<Prim::Rect>(d.ctx.prims, BLUE);
    ASSERT_EQ(boxes.size(), 1u);
    // Two slots halve the plot, so the second is centred at three quarters. Were the empty series
    // skipped, the box would sit at one half.
    EXPECT_NEAR(boxes[0]->x + boxes[0]->w / 2, d.plot.x + 0.75f * d.plot.w, 1e-3);

    // With no value in the whole chart nothing is drawn, not even the axes or the name.
    const Drawn none({series("Empty", {std::nullopt})});
    EXPECT_TRUE(none.ctx.prims.empty());
}

}  // namespace
