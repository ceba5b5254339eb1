#include "orlith_chart/unframed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "char_measure.h"
#include "orlith_chart/fills.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using orlith_model::features::Chart;
using orlith_model::features::ChartKind;
using testing::all;
using testing::CharMeasure;
using Values = std::vector<std::optional<double>>;

constexpr float TWO_PI = 2 * std::numbers::pi_v<float>;
constexpr Rgba NAVY{20, 30, 110, 255};
constexpr Rgba YELLOW{255, 255, 0, 255};
constexpr Rgba WHITE{255, 255, 255, 255};
constexpr Rgba DARK{38, 38, 38, 255};

using Routine = void (*)(Ctx&, const Chart&, const ChartData&, Box);

struct Drawn {
    CharMeasure measure;
    Ctx ctx{measure};
};

ChartData data_of(Values values, std::vector<std::string> categories = {}, Rgba color = NAVY) {
    ChartData d;
    d.categories = std::move(categories);
    SeriesData s;
    s.name = "S";
    s.values = std::move(values);
    s.color = color;
    d.series.push_back(std::move(s));
    return d;
}

std::vector<Prim> draw(Routine routine, ChartKind kind, const ChartData& data, bool labels = false,
                       Box area = {0, 0, 200, 200}, bool gridlines = true) {
    Chart chart;
    chart.kind = kind;
    chart.data_labels = labels;
    chart.gridlines = gridlines;
    Drawn d;
    routine(d.ctx, chart, data, area);
    return std::move(d.ctx.prims);
}

std::vector<std::string> texts(const std::vector<Prim>& list) {
    std::vector<std::string> out;
    for (const auto* t : all<Prim::Text>(list)) out.push_back(t->text);
    return out;
}

TEST(Contrast, FollowsLuma) {
    EXPECT_EQ(contrast_text(YELLOW), DARK);
    EXPECT_EQ(contrast_text(NAVY), WHITE);
    EXPECT_EQ(contrast_text(WHITE), DARK);
}

TEST(Pie, WedgesFollowMagnitudes) {
    const auto list = draw(pie, ChartKind::Pie, data_of({3.0, -1.0, std::nullopt}), true);
    const auto wedges = all<Prim::Wedge>(list);
    ASSERT_EQ(wedges.size(), 2u);
    EXPECT_FLOAT_EQ(wedges[0]->end, 0.75f * TWO_PI);
    EXPECT_FLOAT_EQ(wedges[1]->start, 0.75f * TWO_PI);
    EXPECT_FLOAT_EQ(wedges[1]->end, TWO_PI);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"3", "-1"}));
    EXPECT_TRUE(std::holds_alternative<Prim::Text>(list.back()) && std::holds_alternative<Prim::Wedge>(list[1]))
        << "labels lie above every wedge";
}

TEST(Pie, NothingWithoutATotal) {
    for (const Values& v : {Values{0.0, 0.0}, Values{std::nullopt, std::nullopt}, Values{}}) {
        EXPECT_TRUE(draw(pie, ChartKind::Pie, data_of(v), true).empty());
    }
}

TEST(Pie, ZeroSkipsItsWedgeButKeepsItsColourPosition) {
    const auto list = draw(pie, ChartKind::Pie, data_of({1.0, 0.0, 1.0}));
    const auto wedges = all<Prim::Wedge>(list);
    ASSERT_EQ(wedges.size(), 2u);
    EXPECT_FLOAT_EQ(wedges[1]->start, wedges[0]->end);
    EXPECT_EQ(wedges[0]->fill, NAVY);
    EXPECT_EQ(wedges[1]->fill, point_color(2));
    ChartData own = data_of({1.0, 0.0, 1.0});
    own.point_colors = {YELLOW, WHITE};
    EXPECT_EQ(all<Prim::Wedge>(draw(pie, ChartKind::Pie, own))[1]->fill, YELLOW);
}

TEST(Pie, NoWedgeEndsPastTheCircle) {
    const auto list = draw(pie, ChartKind::Pie, data_of(Values(997, 1.0 / 3)));
    for (const auto* w : all<Prim::Wedge>(list)) EXPECT_LE(w->end, TWO_PI);
}

TEST(Pie, Labels) {
    struct Case {
        const char* what;
        ChartKind kind;
        bool data_labels;
        ChartData data;
        std::vector<std::string> texts;
    };
    std::vector<std::optional<double>> many(201, 1.0);
    // On a 200 × 200 box: r 92, doughnut ring 46; a 1/21 slice has an arc of about 20 at the label radius.
    const std::vector<Case> cases{
        {"no flag", ChartKind::Pie, false, data_of({1.0, 2.0}), {}},
        {"doughnut label wider than the arc, within the ring",
         ChartKind::Doughnut,
         true,
         data_of({1e6, 2e7}),
         {"1000000", "20000000"}},
        {"too many values", ChartKind::Pie, true, data_of(many), {}},
        {"too many for categories", ChartKind::Sunburst, false, data_of(many), {}},
        {"sunburst numbers extra wedges",
         ChartKind::Sunburst,
         false,
         data_of({1.0, 1.0, 1.0, 1.0, 1.0}, {"a", "b", "c"}),
         {"a", "b", "c", "4", "5"}},
        {"arc under 9", ChartKind::Pie, true, data_of({1.0, 100.0}), {"100"}},
    };
    for (const Case& c : cases) EXPECT_EQ(texts(draw(pie, c.kind, c.data, c.data_labels)), c.texts) << c.what;

    for (auto [fill, text] : {std::pair{YELLOW, DARK}, std::pair{NAVY, WHITE}}) {
        const auto list = draw(pie, ChartKind::Pie, data_of({5.0}, {}, fill), true);
        ASSERT_EQ(all<Prim::Text>(list).size(), 1u);
        EXPECT_EQ(all<Prim::Text>(list)[0]->color, text);
    }
}

// A turned pie ends a full turn past its first slice; a series without an outline
// parts its slices by nothing.
TEST(Pie, TurnedAndWithoutOutline) {
    Chart chart;
    chart.kind = ChartKind::Pie;
    chart.first_slice_angle = 90;
    chart.series.emplace_back().no_outline = true;
    Drawn d;
    pie(d.ctx, chart, data_of({1.0, 3.0}), {0, 0, 200, 200});
    const auto wedges = all<Prim::Wedge>(d.ctx.prims);
    ASSERT_EQ(wedges.size(), 2u);
    EXPECT_FLOAT_EQ(wedges[0]->start, TWO_PI / 4);
    EXPECT_FLOAT_EQ(wedges[1]->end, TWO_PI / 4 + TWO_PI);
    EXPECT_FALSE(wedges[0]->stroke);
}

TEST(Pie, HoleAndRadiusByKind) {
    for (auto [kind, hole] : {std::pair{ChartKind::Pie, 0.0f}, std::pair{ChartKind::Doughnut, 0.5f},
                              std::pair{ChartKind::Sunburst, 0.2f}}) {
        const auto list = draw(pie, kind, data_of({1.0}), false, {10, 20, 300, 100});
        const auto& w = *all<Prim::Wedge>(list).at(0);
        EXPECT_FLOAT_EQ(w.cx, 160);
        EXPECT_FLOAT_EQ(w.cy, 70);
        EXPECT_FLOAT_EQ(w.r, 46);
        EXPECT_FLOAT_EQ(w.inner, 46 * hole);
    }
    EXPECT_TRUE(draw(pie, ChartKind::Pie, data_of({1.0}), false, {0, 0, 4.3f, 100}).empty());
}

std::size_t spokes(const std::vector<Prim>& list) {
    std::size_t n = 0;
    for (const auto* p : all<Prim::Polyline>(list, GRID_COLOR)) n += p->points.size() == 2;
    return n;
}

std::vector<const Prim::Polyline*> rings(const std::vector<Prim>& list) {
    std::vector<const Prim::Polyline*> out;
    for (const auto* p : all<Prim::Polyline>(list, GRID_COLOR)) {
        if (p->points.size() > 2) out.push_back(p);
    }
    return out;
}

ChartData categories(std::size_t n, Values values = {}) {
    std::vector<std::string> cats;
    for (std::size_t i = 0; i < n; ++i) cats.push_back("c");
    return data_of(std::move(values), std::move(cats));
}

TEST(Radar, RingsSpokesAndSeries) {
    struct Case {
        std::size_t categories;
        std::size_t ring_points, spokes, series_points;
    };
    for (const Case& c : {Case{2, 49, 2, 3}, Case{3, 4, 3, 4}, Case{200, 201, 67, 201}, Case{1500, 1001, 72, 1001}}) {
        const auto list = draw(radar, ChartKind::Radar, categories(c.categories, {1.0, 2.0}), false, {0, 0, 400, 400});
        const auto r = rings(list);
        ASSERT_FALSE(r.empty()) << c.categories;
        EXPECT_EQ(r.front()->points.size(), c.ring_points) << c.categories;
        EXPECT_EQ(spokes(list), c.spokes) << c.categories;
        const auto series = all<Prim::Polyline>(list, NAVY);
        ASSERT_EQ(series.size(), 1u);
        EXPECT_EQ(series[0]->points.size(), c.series_points) << c.categories;
        EXPECT_TRUE(std::holds_alternative<Prim::Polyline>(list.back())) << "series above the grid";
    }
}

TEST(Radar, GridlinesOffKeepsRingLabelsAndSpokes) {
    const auto list = draw(radar, ChartKind::Radar, categories(4, {1.0, 2.0}), false, {0, 0, 400, 400}, false);
    EXPECT_TRUE(rings(list).empty());
    EXPECT_EQ(spokes(list), 4u);
    std::size_t ring_labels = 0;
    for (const auto* t : all<Prim::Text>(list)) ring_labels += t->size < 9;
    EXPECT_GT(ring_labels, 1u);
}

TEST(Radar, GapSitsAtTheScaleMinimum) {
    const auto list = draw(radar, ChartKind::Radar, categories(4, {4.0, std::nullopt, 3.0}), false, {0, 0, 400, 400});
    const auto& line = *all<Prim::Polyline>(list, NAVY).at(0);
    for (std::size_t j : {1u, 3u}) {
        EXPECT_FLOAT_EQ(line.points[j].x, 200) << j;
        EXPECT_FLOAT_EQ(line.points[j].y, 200) << j;
    }
}

TEST(Radar, NothingWhenLabelsLeaveNoRoom) {
    ChartData d = data_of({1.0, 2.0, 3.0}, {std::string(40, 'x'), "b", "c"});
    EXPECT_TRUE(draw(radar, ChartKind::Radar, d, false, {0, 0, 40, 400}).empty());
    EXPECT_TRUE(draw(radar, ChartKind::Radar, d, false, {0, 0, 400, 42}).empty());
}

TEST(Radar, CrowdedRingsLabelEveryKthRing) {
    // Ticks 0 … 120 by 10 on a radius of 20 are 1.67 apart: every 8th ring is labelled.
    const auto list = draw(radar, ChartKind::Radar, categories(3, {100.0, 50.0, 0.0}), false, {0, 0, 400, 77.2f});
    std::vector<std::string> ring_labels;
    for (const auto* t : all<Prim::Text>(list)) {
        if (t->size < 9) ring_labels.push_back(t->text);
    }
    EXPECT_EQ(ring_labels, (std::vector<std::string>{"0", "80"}));
}

TEST(Funnel, BarsAreCentredAndProportional) {
    const auto list =
        draw(funnel, ChartKind::Funnel, data_of({100.0, -60.0, 30.0}, {"a", "b", "c"}), true, {0, 0, 200, 90});
    const auto bars = all<Prim::Rect>(list);
    ASSERT_EQ(bars.size(), 3u);
    // Label column: "a" is 4.5 wide, plus 8.
    const float left = 12.5f, w = 187.5f;
    for (std::size_t i = 0; i < 3; ++i) {
        const float frac = std::vector<float>{1, 0.6f, 0.3f}[i];
        EXPECT_FLOAT_EQ(bars[i]->w, frac * w) << i;
        EXPECT_FLOAT_EQ(bars[i]->x + bars[i]->w / 2, left + w / 2) << i;
        EXPECT_FLOAT_EQ(bars[i]->y, 30 * static_cast<float>(i) + 2.25f) << i;
        EXPECT_FLOAT_EQ(bars[i]->h, 25.5f) << i;
    }
    EXPECT_EQ(texts(list), (std::vector<std::string>{"100", "a", "-60", "b", "30", "c"}));
}

TEST(Funnel, LabelsAndEmptyRows) {
    const auto list = draw(funnel, ChartKind::Funnel, data_of({0.0, 5.0, std::nullopt, 9.0, 2.0}, {"a", "b", "c"}),
                           false, {0, 0, 200, 100});
    EXPECT_EQ(all<Prim::Rect>(list).size(), 3u);
    EXPECT_EQ(texts(list), (std::vector<std::string>{"a", "b", "c", "4", "5"}));
    // Rows thinner than 8.099999 keep their bars and lose every label.
    const auto thin = draw(funnel, ChartKind::Funnel, data_of(Values(20, 1.0)), true, {0, 0, 200, 160});
    EXPECT_EQ(all<Prim::Rect>(thin).size(), 20u);
    EXPECT_TRUE(all<Prim::Text>(thin).empty());
}

TEST(Funnel, ValueLabelWiderThanItsBarIsGrey) {
    const auto list = draw(funnel, ChartKind::Funnel, data_of({1000.0, 1.0}, {"a", "b"}), true, {0, 0, 200, 60});
    const auto t = all<Prim::Text>(list);
    ASSERT_EQ(t.size(), 4u);
    EXPECT_EQ(t[0]->color, WHITE);
    EXPECT_EQ(t[2]->color, LABEL_COLOR);
}

TEST(Squarify, ClassicLayout) {
    const std::vector<Item> items{{0, 6}, {1, 6}, {2, 4}, {3, 3}, {4, 2}, {5, 2}, {6, 1}};
    const std::vector<Box> want{{0, 0, 3, 2},
                                {0, 2, 3, 2},
                                {3, 0, 1.7143f, 2.3333f},
                                {4.7143f, 0, 1.2857f, 2.3333f},
                                {3, 2.3333f, 1.2f, 1.6667f},
                                {4.2f, 2.3333f, 1.2f, 1.6667f},
                                {5.4f, 2.3333f, 0.6f, 1.6667f}};
    const auto got = squarify(items, {0, 0, 6, 4});
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].index, k);
        EXPECT_NEAR(got[k].box.x, want[k].x, 1e-3) << k;
        EXPECT_NEAR(got[k].box.y, want[k].y, 1e-3) << k;
        EXPECT_NEAR(got[k].box.w, want[k].w, 1e-3) << k;
        EXPECT_NEAR(got[k].box.h, want[k].h, 1e-3) << k;
    }
}

TEST(Treemap, ItemsAndColours) {
    const auto whole = draw(treemap, ChartKind::Treemap, data_of({5.0}), false, {10, 10, 80, 50});
    const auto one = all<Prim::Rect>(whole);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(*one[0], (Prim::Rect{Stroke{WHITE, 1.5f}, 10, 10, 80, 50, 0, NAVY}));

    // Equal values keep series order; a negative, a zero and a gap keep their colour positions.
    const auto list =
        draw(treemap, ChartKind::Treemap, data_of({-1.0, 2.0, 0.0, std::nullopt, 2.0}), false, {0, 0, 100, 100});
    const auto rects = all<Prim::Rect>(list);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->fill, point_color(1));
    EXPECT_EQ(rects[1]->fill, point_color(4));
    EXPECT_EQ(rects[0]->x, 0);

    Values v(5001, 1.0);
    v.back() = 1e9;
    EXPECT_EQ(all<Prim::Rect>(draw(treemap, ChartKind::Treemap, data_of(v), false, {0, 0, 500, 500})).size(), 5000u);
}

TEST(Treemap, LabelsNeedRoom) {
    struct Case {
        float w, h;
        std::vector<std::string> texts;
    };
    for (const Case& c : {Case{24, 40, {}}, Case{25, 14.4f, {}}, Case{25, 20, {"a"}}, Case{25, 28.8f, {"a"}},
                          Case{25, 29, {"a", "7"}}}) {
        EXPECT_EQ(texts(draw(treemap, ChartKind::Treemap, data_of({7.0}, {"a"}), true, {0, 0, c.w, c.h})), c.texts)
            << c.w << " x " << c.h;
    }
    const auto list = draw(treemap, ChartKind::Treemap, data_of({7.0}, {"a"}, YELLOW), true, {0, 0, 50, 50});
    EXPECT_EQ(all<Prim::Text>(list).at(1)->color, DARK);
}

}  // namespace
