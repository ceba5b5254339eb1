/*
 * Checks how histogram sorts the first series into bins and draws one bar, one count and one range
 * label for each. Drawn runs the chart once on construction and keeps the context and plot box.
 * Its two readers tell the texts apart by place: a count directly follows its bar in the list, a
 * bin label lies below the plot.
 */
#include <algorithm>
#include <cmath>
#include <string>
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

constexpr Rgba BLUE{40, 80, 200, 255};

SeriesData series(Values values) {
    SeriesData s;
    s.name = "S";
    s.values = std::move(values);
    s.color = BLUE;
    return s;
}

struct Drawn {
    // Must stay ahead of ctx, which is built on it: members are initialised in the order they are
    // declared.
    CharMeasure measure;
    Ctx ctx{measure};
    Box plot;

    explicit Drawn(const std::vector<SeriesData>& series, float width = 400) {
        histogram(ctx, true, true, series, {0, 0, width, 300});
        // The plot box is recovered from the drawn primitives, so the chart has to be drawn first.
        plot = testing::plot_of(ctx.prims);
    }
    // Each bar's count label, which follows the bar.
    std::vector<std::string> counts() const {
        std::vector<std::string> out;
        // Compares i + 1 with the size, since size() - 1 would wrap round on an empty list.
        for (std::size_t i = 0; i + 1 < ctx.prims.size(); ++i) {
            if (!std::holds_alternative<Prim::Rect>(ctx.prims[i])) continue;
            if (const auto* t = std::get_if<Prim::Text>(&ctx.prims[i + 1])) out.push_back(t->text);
        }
        return out;
    }
    std::vector<std::string> bin_labels() const {
        std::vector<std::string> out;
        for (const auto* t : all<Prim::Text>(ctx.prims)) {
            if (t->y > plot.y + plot.h) out.push_back(t->text);
        }
        return out;
    }
};

// The values 1 to n, so the number of values is also the largest one.
Values ramp(std::size_t n) {
    Values out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(double(i + 1));
    return out;
}

TEST(Histogram, BinsAndCounts) {
    struct Case {
        const char* what;
        Values values;
        std::vector<std::string> labels;
        std::vector<std::string> counts;
    };
    // Edges are written with the decimals of an axis step of a tenth of the bin width.
    const Case cases[] = {
        {"ten values, four bins", ramp(10), {"[1.0, 3.2]", "(3.2, 5.5]", "(5.5, 7.8]", "(7.8, 10.0]"},
         {"3", "2", "2", "3"}},
        {"an inner edge counts below", {10.0, 0.0, 5.0}, {"[0, 5.0]", "(5.0, 10.0]"}, {"2", "1"}},
        {"equal values, one bin", {7.0, 7.0, 7.0}, {"[7.0, 7.0]"}, {"3"}},
        {"gaps ignored", {std::nullopt, 2.0, std::nullopt, 2.0}, {"[2.0, 2.0]"}, {"2"}},
        {"empty bins", {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0},
         {"[0, 2.5]", "(2.5, 5.0]", "(5.0, 7.5]", "(7.5, 10.0]"}, {"9", "0", "0", "1"}},
    };
    // Ten values make four bins, (10 - 1) / 4 = 2.25 wide, with edges at 1, 3.25, 5.5, 7.75 and
    // 10. A value on an inner edge goes to the lower bin, as 5 does in the second case.
    for (const Case& c : cases) {
        // The second series must leave no trace: only the first is binned.
        const Drawn d({series(c.values), series({100.0, 200.0})});
        EXPECT_EQ(d.bin_labels(), c.labels) << c.what;
        EXPECT_EQ(d.counts(), c.counts) << c.what;
    }
}

TEST(Histogram, BinCountGrowsWithTheRootUpTo100) {
    // The bin count is the square root of n rounded up: 9,801 is 99 × 99, one value more needs
    // 100, and 50,000 stays at 100.
    for (const auto& [n, bins] : {std::pair{1u, 1u}, {2u, 2u}, {9'801u, 99u}, {9'802u, 100u}, {50'000u, 100u}}) {
        const Drawn d({series(ramp(n))});
        const auto rects = all<Prim::Rect>(d.ctx.prims);
        ASSERT_EQ(rects.size(), bins) << n;
        // However many bars there are, together they end at the plot's right edge.
        EXPECT_NEAR(rects.back()->x + rects.back()->w, d.plot.x + d.plot.w, 1e-2) << n;
    }
}

TEST(Histogram, AnEmptyBinIsFlatWithItsZeroJustAboveTheAxis) {
    const Drawn d({series({0.0, 0.0, 0.0, 10.0})});  // two bins of width 5, the second holding 10
    const auto rects = all<Prim::Rect>(d.ctx.prims);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->stroke, (Stroke{{255, 255, 255, 255}, 0.75f}));
    // Three values against one: bar heights are proportional to the counts.
    EXPECT_NEAR(rects[0]->h / rects[1]->h, 3.0, 1e-4);

    const Drawn gap({series({0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 10.0})});
    // Ten values make four bins of 2.5, and index 1 is the first empty one. It still has a
    // rectangle, of height 0.
    const auto flat = all<Prim::Rect>(gap.ctx.prims).at(1);
    EXPECT_EQ(flat->h, 0.0f);
    // Finds the flat bar by value and takes the primitive after it, its count label. If the bar
    // were not found, at() would throw.
    const auto* zero = std::get_if<Prim::Text>(&gap.ctx.prims.at(
        static_cast<std::size_t>(std::find(gap.ctx.prims.begin(), gap.ctx.prims.end(), Prim{*flat}) -
                                 gap.ctx.prims.begin()) + 1));
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->text, "0");
    // The label stands 2 above the axis, as the bar itself has no height to carry it.
    EXPECT_NEAR(zero->y, gap.plot.y + gap.plot.h - 2, 1e-3);
}

TEST(Histogram, NothingWithoutDefinedValues) {
    // A series with only gaps and a chart with no series both draw nothing, not even a frame.
    const Drawn d({series({std::nullopt})});
    EXPECT_TRUE(d.ctx.prims.empty());
    const Drawn none({});
    EXPECT_TRUE(none.ctx.prims.empty());
}

}  // namespace
