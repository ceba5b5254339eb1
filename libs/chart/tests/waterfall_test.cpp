#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "char_measure.h"
#include "orlith_chart/category_plots.h"
#include "select.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::render;
namespace testing = orlith_chart::testing;

using testing::all;
using testing::CharMeasure;
using Values = std::vector<std::optional<double>>;

constexpr Rgba TOTAL{40, 80, 200, 255};
constexpr Rgba UP{0x3E, 0x9B, 0x5F, 255};
constexpr Rgba DOWN{0xD6, 0x4F, 0x45, 255};
constexpr Rgba CONNECTOR{0xBF, 0xBF, 0xBF, 255};

ChartData data_of(std::vector<std::string> categories, Values values) {
    ChartData d;
    d.categories = std::move(categories);
    SeriesData s;
    s.name = "S";
    s.values = std::move(values);
    s.color = TOTAL;
    d.series.push_back(std::move(s));
    return d;
}

struct Bar {
    double start, end;
    Rgba color;
    bool operator==(const Bar&) const = default;
};

struct Drawn {
    CharMeasure measure;
    Ctx ctx{measure};
    Box plot;
    double lo = 0, hi = 0;  // the value scale, read from the lowest and highest tick labels

    Drawn(const ChartData& data, bool labels = false, float width = 400) {
        waterfall(ctx, labels, true, data, {0, 0, width, 300});
        plot = testing::plot_of(ctx.prims);
        std::tie(lo, hi) = testing::tick_span(ctx.prims, plot);
    }
    double value_at(float y) const { return lo + double(plot.y + plot.h - y) / plot.h * (hi - lo); }
    // Each bar read back as values; the top edge is the larger of start and end.
    std::vector<Bar> bars() const {
        std::vector<Bar> out;
        for (const auto* r : all<Prim::Rect>(ctx.prims)) {
            const double top = value_at(r->y);
            // A zero step is drawn 0.5 high below its value.
            const double bottom = r->h == 0.5f ? top : value_at(r->y + r->h);
            const auto round = [](double v) { return std::round(v * 100) / 100; };
            const bool falls = r->fill == DOWN;
            if (r->fill == TOTAL) out.push_back({round(bottom), round(top), TOTAL});
            else out.push_back({round(falls ? top : bottom), round(falls ? bottom : top), *r->fill});
        }
        return out;
    }
    std::vector<std::string> texts_above_plot_bottom() const {
        std::vector<std::string> out;
        for (const auto* t : all<Prim::Text>(ctx.prims)) {
            if (t->valign == 2 && t->x > plot.x) out.push_back(t->text);
        }
        return out;
    }
};

TEST(Waterfall, BarsFollowTheRunningTotal) {
    struct Case {
        const char* what;
        std::vector<std::string> categories;
        Values values;
        std::vector<Bar> want;
    };
    const Case cases[] = {
        {"appended total", {"Start", "Cost", "Gain"}, {100.0, -30.0, 50.0},
         {{0, 100, UP}, {100, 70, DOWN}, {70, 120, UP}, {0, 120, TOTAL}}},
        {"own total of 0 takes the sum", {"A", "B", "Grand TOTAL"}, {10.0, 5.0, 0.0},
         {{0, 10, UP}, {10, 15, UP}, {0, 15, TOTAL}}},
        {"own total keeps its value", {"A", "B", "Grand TOTAL"}, {10.0, 5.0, 500.0},
         {{0, 10, UP}, {10, 15, UP}, {0, 500, TOTAL}}},
        {"subtotal before the last is ordinary", {"Subtotal", "X"}, {5.0, 3.0},
         {{0, 5, UP}, {5, 8, UP}, {0, 8, TOTAL}}},
        {"a gap counts 0", {"A", "B", "C"}, {10.0, std::nullopt, 5.0},
         {{0, 10, UP}, {10, 10, UP}, {10, 15, UP}, {0, 15, TOTAL}}},
    };
    for (const Case& c : cases) {
        const Drawn d(data_of(c.categories, c.values));
        EXPECT_EQ(d.bars(), c.want) << c.what;
    }
}

TEST(Waterfall, AZeroStepIsAHalfUnitSliverAtTheRunningTotal) {
    const Drawn d(data_of({"A", "B"}, {10.0, 0.0}));
    const auto rects = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[1]->h, 0.5f);
    EXPECT_NEAR(rects[1]->y, rects[0]->y, 1e-3);
}

TEST(Waterfall, LabelsShowStepsAndTotals) {
    const Drawn d(data_of({"Start", "Cost", "Gain"}, {100.0, -30.0, 50.0}), true);
    EXPECT_EQ(d.texts_above_plot_bottom(), (std::vector<std::string>{"100", "-30", "50", "120"}));
    const auto connectors = all<Prim::Polyline>(d.ctx.prims, CONNECTOR);
    std::size_t dashed = 0;
    for (const auto* c : connectors) dashed += c->dashed;
    EXPECT_EQ(dashed, 3u);  // none after the total
}

TEST(Waterfall, ConnectorsAndLabelsStopOnCrowdedCharts) {
    struct Case {
        std::size_t values;  // the bar count is one more, with the appended total
        std::size_t connectors;
        std::size_t labels;
    };
    for (const Case& c : {Case{199, 199, 200}, Case{200, 200, 0}, Case{499, 499, 0}, Case{500, 0, 0}}) {
        const Drawn d(data_of({}, Values(c.values, 1.0)), true, 4000);
        std::size_t dashed = 0;
        for (const auto* p : all<Prim::Polyline>(d.ctx.prims)) dashed += p->dashed;
        EXPECT_EQ(dashed, c.connectors) << c.values;
        const Drawn unlabelled(data_of({}, Values(c.values, 1.0)), false, 4000);
        EXPECT_EQ(all<Prim::Text>(d.ctx.prims).size() - all<Prim::Text>(unlabelled.ctx.prims).size(), c.labels)
            << c.values;
    }
}

TEST(Waterfall, LongSeriesShowTheirFirst20000AndTheirTotal) {
    const Drawn d(data_of({}, Values(20'001, 1.0)), false, 4000);
    const auto rects = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(rects.size(), 20'001u);
    EXPECT_EQ(rects.back()->fill, TOTAL);
    EXPECT_NEAR(d.value_at(rects.back()->y), 20'000, 20'000 * 1e-3);
}

TEST(Waterfall, NothingWithoutData) {
    for (const ChartData& data : {ChartData{}, data_of({}, {})}) {
        CharMeasure m;
        Ctx ctx(m);
        waterfall(ctx, true, true, data, {0, 0, 400, 300});
        EXPECT_TRUE(ctx.prims.empty());
    }
}

}  // namespace
