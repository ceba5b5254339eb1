/*
 * Checks trendline fitting and the texts made from it. Fits are compared with reference results
 * read from a text file, then with small point sets whose equation and R² can be worked out by
 * hand. Other tests cover the inputs that give no fit, the limits on degree and domain, number
 * formatting, default names and the moving average, which has a function of its own. line() and
 * kind_named() build the trendline settings that fit_trendline() takes along with the points.
 */
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_chart/trend.h"

namespace {

using namespace orlith_chart;
using namespace orlith_chart::trend;

using orlith_model::features::TrendlineKind;

// Without an intercept the fit is free to choose its own.
TrendlineData line(TrendlineKind kind, std::optional<double> intercept = std::nullopt) {
    TrendlineData t;
    t.kind = kind;
    t.intercept = intercept;
    return t;
}

// Any name not listed becomes a Polynomial, the only kind that uses order.
TrendlineKind kind_named(const std::string& name, int order) {
    if (name == "Linear") return TrendlineKind::Linear{};
    if (name == "Exponential") return TrendlineKind::Exponential{};
    if (name == "Logarithmic") return TrendlineKind::Logarithmic{};
    if (name == "Power") return TrendlineKind::Power{};
    return TrendlineKind::Polynomial{std::uint8_t(order)};
}

std::vector<double> numbers(const std::string& text) {
    std::vector<double> out;
    std::istringstream in(text);
    for (std::string token; in >> token;) out.push_back(std::stod(token));
    return out;
}

// Coefficients and R² against numpy's least squares (tools/trend_golden.py).
TEST(TrendFit, MatchesNumpyLeastSquares) {
    std::ifstream in(std::string(ORLITH_TESTS_DIR) + "/trend_golden.txt");
    ASSERT_TRUE(in);
    int cases = 0;
    // Each line reads "kind order intercept | x,y x,y … | coefficients | R²", with "none" for a
    // free intercept. Empty lines and lines that start with # are skipped.
    for (std::string text; std::getline(in, text);) {
        if (text.empty() || text[0] == '#') continue;
        SCOPED_TRACE(text.substr(0, 40));
        std::vector<std::string> fields;
        // The field is stored before the loop ends, so the last one, which has no separator after
        // it, is kept. For "a | b" the separator is found at 1, "a" is stored, and the search goes
        // on at 4, past the three characters of " | ".
        for (std::size_t at = 0;;) {
            const std::size_t bar = text.find(" | ", at);
            fields.push_back(text.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
            if (bar == std::string::npos) break;
            at = bar + 3;
        }
        ASSERT_EQ(fields.size(), 4u);
        std::istringstream head(fields[0]);
        std::string kind, intercept;
        int order = 0;
        head >> kind >> order >> intercept;
        std::vector<XY> points;
        std::istringstream pts(fields[1]);
        for (std::string pair; pts >> pair;) {
            const auto comma = pair.find(',');
            points.emplace_back(std::stod(pair.substr(0, comma)), std::stod(pair.substr(comma + 1)));
        }
        const auto fit = fit_trendline(
            line(kind_named(kind, order), intercept == "none" ? std::nullopt : std::optional(std::stod(intercept))),
            points);
        ASSERT_TRUE(fit);
        const auto expected = numbers(fields[2]);
        ASSERT_EQ(fit->coefs.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // The tolerance is relative above 1 and absolute below: an expected 500 allows an
            // error of 5e-7, an expected 0.01 allows 1e-9.
            EXPECT_NEAR(fit->coefs[i], expected[i], 1e-9 * std::max(1.0, std::abs(expected[i]))) << "c" << i;
        }
        ASSERT_TRUE(fit->r2);
        EXPECT_NEAR(*fit->r2, std::stod(fields[3]), 1e-9);
        ++cases;
    }
    // Guards against a file that opens but holds few or no cases, which would otherwise pass
    // without testing much.
    EXPECT_GE(cases, 12);
}

TEST(TrendFit, WhenThereIsNoFit) {
    const std::vector<XY> one = {{1, 1}};
    const std::vector<XY> two = {{1, 1}, {2, 3}};
    const std::vector<XY> upright = {{2, 1}, {2, 3}, {2, 5}};
    const std::vector<XY> negative = {{1, -1}, {2, 0}, {3, 4}};
    EXPECT_FALSE(fit_trendline(line(TrendlineKind::Linear{}), one));
    // A second-degree polynomial has three coefficients, so two points can't settle it.
    EXPECT_FALSE(fit_trendline(line(TrendlineKind::Polynomial{2}), two));
    // With all x equal, the slope is undefined.
    EXPECT_FALSE(fit_trendline(line(TrendlineKind::Linear{}), upright));
    EXPECT_FALSE(fit_trendline(line(TrendlineKind::MovingAverage{3}), two));
    EXPECT_FALSE(fit_trendline(line(TrendlineKind::Exponential{}), negative));  // one point has y > 0
    // Power works on the logarithms of x and y, so -1 and 0 drop out and one point is left, too
    // few for a fit.
    EXPECT_FALSE(fit_trendline(line(TrendlineKind::Power{}), std::vector<XY>{{-1, 2}, {0, 3}, {1, 4}}));
}

TEST(TrendFit, EquationsAndRSquared) {
    struct Case {
        TrendlineData trendline;
        std::vector<XY> points;
        const char* equation;
        const char* r2;
    };
    // With the intercept fixed at 10, the slope is the sum of x(y - 10) over the sum of x²: (-8 -
    // 18 - 30) / 14 = -4. The residuals -4, -1 and 2 have squares that sum to 21, against 64 + 81
    // + 100 = 245 measured from 10, so R² = 1 - 21 / 245 = 0.9143.
    const std::vector<XY> collinear = {{1, 2}, {2, 1}, {3, 0}};  // y = -x + 3
    // Constant y leaves no variation to explain, hence #N/A for R². The logarithmic case is given
    // an intercept of 5 but still comes out at -3, so that kind fits freely. A factor of 1 is
    // dropped in "y = x + 1" but written out in "1e^(1x)".
    const std::vector<Case> cases = {
        {line(TrendlineKind::Linear{}, 0.0), {{1, 2}, {2, 4}}, "y = 2x", "R² = 1"},
        {line(TrendlineKind::Linear{}), {{0, 1}, {1, 2}, {2, 3}}, "y = x + 1", "R² = 1"},
        {line(TrendlineKind::Linear{}), {{0, 5}, {1, 3}, {2, 1}}, "y = -2x + 5", "R² = 1"},
        {line(TrendlineKind::Linear{}), {{0, 0}, {1, 0}, {2, 0}}, "y = 0", "R² = #N/A"},
        {line(TrendlineKind::Linear{}), {{1, 4}, {2, 4}, {3, 4}}, "y = 4", "R² = #N/A"},
        {line(TrendlineKind::Linear{}), collinear, "y = -x + 3", "R² = 1"},
        // R² of a fixed intercept is measured from the intercept, not from the mean.
        {line(TrendlineKind::Linear{}, 10.0), collinear, "y = -4x + 10", "R² = 0.9143"},
        {line(TrendlineKind::Polynomial{2}), {{0, 1}, {1, 3}, {2, 7}, {3, 13}}, "y = x² + x + 1", "R² = 1"},
        {line(TrendlineKind::Exponential{}), {{0, 2}, {1, 2 * std::exp(0.5)}, {2, 2 * std::exp(1.0)}},
         "y = 2e^(0.5x)", "R² = 1"},
        {line(TrendlineKind::Power{}), {{1, 3}, {2, 12}, {4, 48}}, "y = 3x^2", "R² = 1"},
        {line(TrendlineKind::Logarithmic{}, 5.0), {{1, -3}, {std::exp(1.0), -1.8}, {std::exp(2.0), -0.6}},
         "y = 1.2ln(x) - 3", "R² = 1"},
        // Exponential skips y ≤ 0; an intercept of 0 or below leaves the fit free.
        {line(TrendlineKind::Exponential{}, -1.0), {{0, 1}, {1, -5}, {2, std::exp(2.0)}, {3, 0}}, "y = 1e^(1x)",
         "R² = 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.equation);
        const auto fit = fit_trendline(c.trendline, c.points);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->equation(), c.equation);
        EXPECT_EQ(fit->r_squared(), c.r2);
    }
}

TEST(TrendFit, DegreesAndDomains) {
    const std::vector<XY> points = {{1, 1}, {2, 3}, {3, 2}, {4, 5}, {5, 4}, {6, 7}, {7, 6}, {8, 9}, {9, 8}};
    // The number of coefficients is the degree plus one. Orders 0 and 1 are raised to 2, giving 3,
    // and 9 is lowered to 6, giving 7. Nine points are enough for all of these.
    for (const auto& [order, coefs] : std::vector<std::pair<int, std::size_t>>{{0, 3}, {1, 3}, {2, 3}, {4, 5}, {9, 7}}) {
        const auto fit = fit_trendline(line(TrendlineKind::Polynomial{std::uint8_t(order)}), points);
        ASSERT_TRUE(fit) << order;
        EXPECT_EQ(fit->coefs.size(), coefs) << order;
    }
    for (const auto& kind : {TrendlineKind(TrendlineKind::Logarithmic{}), TrendlineKind(TrendlineKind::Power{})}) {
        const auto fit = fit_trendline(line(kind), points);
        ASSERT_TRUE(fit);
        // The logarithm of x exists only for x > 0, so zero, negative and NaN inputs give no value
        // instead of a NaN that would reach the drawing.
        EXPECT_FALSE(fit->value_at(0));
        EXPECT_FALSE(fit->value_at(-1));
        EXPECT_FALSE(fit->value_at(std::nan("")));
        EXPECT_TRUE(fit->value_at(2));
    }
    // Power keeps only x > 0 and y > 0: the same fit with or without the others.
    std::vector<XY> with_bad = points;
    with_bad.insert(with_bad.end(), {{-1, 2}, {0, 2}, {3, -1}, {std::numeric_limits<double>::infinity(), 2}});
    // Exact equality is expected: the unusable points are left out before the fit, and the rest
    // keep their order, so both calls do the same arithmetic.
    EXPECT_EQ(fit_trendline(line(TrendlineKind::Power{}), with_bad)->coefs,
              fit_trendline(line(TrendlineKind::Power{}), points)->coefs);
}

TEST(TrendText, NumbersAndNames) {
    // Sizes from 0.0001 up are written plainly with at most four decimals, and smaller ones, like
    // 1e11, in scientific form: 0.00009999 becomes 9.999E-05. Negative zero loses its sign, and
    // NaN and infinity become #NUM!.
    const std::vector<std::pair<double, const char*>> numbers = {
        {0.0001, "0.0001"},   {0.00009999, "9.999E-05"}, {1e11, "1E+11"},     {123456, "123456"},
        {-0.123456, "-0.1235"}, {1e300, "1E+300"},       {-0.0, "0"},         {2.5, "2.5"},
        {0.00001, "1E-05"},   {1.23456789e11, "1.2346E+11"}, {-0.00001, "-1E-05"}, {-0.00004, "-4E-05"},
        {std::nan(""), "#NUM!"}, {-std::numeric_limits<double>::infinity(), "#NUM!"}};
    for (const auto& [v, text] : numbers) EXPECT_EQ(num_text(v), text) << v;
    // Only zeros after a decimal point are trimmed, so "100" stays whole, and a point left bare
    // goes too, as in "2.000".
    EXPECT_EQ(trim_zeros("100"), "100");
    EXPECT_EQ(trim_zeros("1.500"), "1.5");
    EXPECT_EQ(trim_zeros("2.000"), "2");

    // The moving average period is held between 2 and 255: 0 and 1 become 2, and 1000 becomes 255.
    const std::vector<std::pair<TrendlineKind, const char*>> names = {
        {TrendlineKind::Linear{}, "Linear (Sales)"},
        {TrendlineKind::Exponential{}, "Expon. (Sales)"},
        {TrendlineKind::Logarithmic{}, "Log. (Sales)"},
        {TrendlineKind::Polynomial{4}, "Poly. (Sales)"},
        {TrendlineKind::Power{}, "Power (Sales)"},
        {TrendlineKind::MovingAverage{3}, "3 per. Mov. Avg. (Sales)"},
        {TrendlineKind::MovingAverage{0}, "2 per. Mov. Avg. (Sales)"},
        {TrendlineKind::MovingAverage{1}, "2 per. Mov. Avg. (Sales)"},
        {TrendlineKind::MovingAverage{1000}, "255 per. Mov. Avg. (Sales)"}};
    for (const auto& [kind, text] : names) EXPECT_EQ(auto_name(kind, "Sales"), text);
}

TEST(TrendFit, MovingAverage) {
    const double nan = std::nan("");
    // The NaN point is dropped before the windows are formed, so the first window holds 3, 6 and 9
    // and not a NaN. Its mean, 6, is placed at the x of its last point, 4.
    const std::vector<XY> points = {{1, 3}, {2, nan}, {3, 6}, {4, 9}, {5, 12}, {6, 15}};
    EXPECT_EQ(moving_average(points, 3), (std::vector<XY>{{4, 6}, {5, 9}, {6, 12}}));
    // Fewer points than the period give an empty result.
    EXPECT_TRUE(moving_average(std::vector<XY>{{1, 1}, {2, 2}}, 3).empty());
}

}  // namespace
