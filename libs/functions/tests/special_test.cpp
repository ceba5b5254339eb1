#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <string_view>
#include <vector>

#include "orlith_functions/special.h"
#include "values.h"

namespace special = orlith_functions::special;
using test::show;

namespace {

// |got - want| within rel · max(|want|, floor).
void expect_near(double got, double want, double rel, double floor, const std::string& label) {
    const double allowed = rel * std::max(std::fabs(want), floor);
    EXPECT_LE(std::fabs(got - want), allowed) << label << ": got " << show(got) << ", want " << show(want);
}

}  // namespace

TEST(Special, ExactValuesPolesAndDomains) {
    struct Case {
        double got;
        std::string want;
    };
    const Case cases[] = {
        {special::gamma(5), "24"},
        {special::gamma(1), "1"},
        {special::gamma(171), "7.257415615307994e+306"},  // 170!, the product in ascending order
        {special::gamma(0), "nan"},
        {special::gamma(-2), "nan"},
        {special::gamma(INFINITY), "nan"},
        {special::gamma(171.8), "inf"},
        {special::gamma(172), "inf"},
        {special::ln_gamma(1), "0"},
        {special::ln_gamma(2), "0"},
        {special::ln_gamma(10), show(std::log(362880.0))},
        {special::ln_gamma(0), "nan"},
        {special::ln_gamma(-3), "nan"},
        {special::reg_gamma_p(0, 1), "nan"},
        {special::reg_gamma_p(1, -1), "nan"},
        {special::reg_gamma_q(1, NAN), "nan"},
        {special::reg_gamma_p(2, 0), "0"},
        {special::reg_gamma_q(2, 0), "1"},
        {special::reg_gamma_p(2, INFINITY), "1"},
        {special::reg_gamma_q(2, INFINITY), "0"},
        {special::reg_inc_beta(0, 2, 3), "0"},
        {special::reg_inc_beta(1, 2, 3), "1"},
        {special::reg_inc_beta(1.5, 2, 3), "nan"},
        {special::reg_inc_beta(0.5, 0, 3), "nan"},
        {special::reg_inc_beta(0.5, 2, NAN), "nan"},
        {special::norm_cdf(0), "0.5"},
        {special::norm_cdf(NAN), "nan"},
        {special::norm_inv(0), "nan"},
        {special::norm_inv(1), "nan"},
        {special::norm_inv(NAN), "nan"},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(show(cases[i].got), cases[i].want) << "case " << i;
    EXPECT_TRUE(std::isfinite(special::gamma(171.5)));
}

TEST(Special, IdentitiesWithinRounding) {
    const double pi = std::numbers::pi;
    expect_near(special::gamma(-0.5), -2 * std::sqrt(pi), 1e-15, 0, "gamma(-0.5)");
    expect_near(special::gamma(0.5), std::sqrt(pi), 1e-15, 0, "gamma(0.5)");
    expect_near(special::ln_beta(2, 3), std::log(1.0 / 12), 1e-15, 1, "ln_beta(2, 3)");
    for (const double x : {0.1, 1.0, 1.9, 2.5, 30.0})
        expect_near(special::reg_gamma_p(1, x), 1 - std::exp(-x), 1e-15, 0, "P(1, " + show(x) + ")");
    // The prefactor is exp of terms as large as ln Γ(2a), whose last bits it carries.
    for (const auto& [a, tolerance] : {std::pair{0.3, 1e-15}, {1.0, 1e-15}, {7.5, 1e-14}, {120.0, 1e-12}})
        expect_near(special::reg_inc_beta(0.5, a, a), 0.5, tolerance, 0, "I(0.5; " + show(a) + ", " + show(a) + ")");
    expect_near(special::reg_gamma_p(3, 2) + special::reg_gamma_q(3, 2), 1, 1e-15, 0, "P + Q");
    expect_near(special::norm_cdf(1.96), 0.9750021048517795, 1e-15, 0, "norm_cdf(1.96)");
    expect_near(special::norm_inv(0.975), 1.959963984540054, 1e-15, 0, "norm_inv(0.975)");
    expect_near(special::norm_cdf(-1), 1 - special::norm_cdf(1), 1e-15, 0, "symmetry");
}

// Where Φ(x) is near 1 it keeps only absolute precision, so the round trip there can
// do no better than the rounding of p allows: that spacing divided by the density.
TEST(Special, NormInvUndoesNormCdf) {
    for (int i = -160; i <= 160; ++i) {
        const double x = i / 20.0;
        const double p = special::norm_cdf(x);
        const double density = std::exp(-x * x / 2) / std::sqrt(2 * std::numbers::pi);
        const double spacing = std::nextafter(p, 2.0) - p;
        const double allowed = 1e-15 * std::fabs(x) + 2 * spacing / density;
        EXPECT_LE(std::fabs(special::norm_inv(p) - x), allowed) << "x = " << show(x);
    }
}

// Expectations from Python's math and SciPy (tools/special_golden.py).
TEST(Special, AgreesWithPythonAndScipy) {
    struct Row {
        std::string_view fn;
        double a;
        double b;
        double c;
        double want;
        double tolerance;
    };
    static constexpr Row ROWS[] = {
#include "golden/special.inc"
    };
    constexpr double NORMAL_MIN = 2.2250738585072014e-308;
    for (const Row& r : ROWS) {
        double got = NAN;
        double floor = NORMAL_MIN;
        if (r.fn == "ln_gamma") got = special::ln_gamma(r.a), floor = 1;
        else if (r.fn == "gamma") got = special::gamma(r.a);
        else if (r.fn == "ln_beta") got = special::ln_beta(r.a, r.b), floor = 1;
        else if (r.fn == "reg_gamma_p") got = special::reg_gamma_p(r.a, r.b);
        else if (r.fn == "reg_gamma_q") got = special::reg_gamma_q(r.a, r.b);
        else if (r.fn == "reg_inc_beta") got = special::reg_inc_beta(r.a, r.b, r.c);
        else if (r.fn == "norm_cdf") got = special::norm_cdf(r.a);
        else if (r.fn == "norm_inv") got = special::norm_inv(r.a);
        else ADD_FAILURE() << "unknown function " << r.fn;
        expect_near(got, r.want, r.tolerance, floor,
                    std::string(r.fn) + "(" + show(r.a) + ", " + show(r.b) + ", " + show(r.c) + ")");
    }
}
