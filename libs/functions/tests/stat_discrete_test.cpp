#include <gtest/gtest.h>

#include <cmath>

#include "orlith_functions/stat/discrete.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;

namespace {

// Both routes of the binomial cumulative, their exact ends and the cap. An odd
// number of trials at p = 0.5 puts exactly half the mass at or below (n - 1) / 2.
TEST(BinomCdf, RoutesAndEnds) {
    struct Case {
        double k, n, p, want, tol;
    };
    const Case cases[] = {
        {-1, 5, 0.5, 0, 0},         {5, 5, 0.5, 1, 0},         {7, 5, 0.5, 1, 0},
        {0, 5, 0, 1, 0},            {4, 5, 1, 0, 0},           {2, 5, 0.5, 0.5, 1e-15},
        {3, 20000, 0, 1, 0},        {3, 20000, 1, 0, 0},       {4999, 9999, 0.5, 0.5, 1e-9},
        {5000, 10001, 0.5, 0.5, 1e-10}, {14999, 29999, 0.5, 0.5, 1e-10},
    };
    for (const Case& c : cases) {
        const double got = stats::binom_cdf(c.k, c.n, c.p);
        EXPECT_NEAR(got, c.want, c.tol * std::max(1.0, c.want)) << c.k << " of " << c.n << " at " << c.p;
    }
    // Summed nearly whole, the terms could pass 1 by rounding.
    for (double k = 9990; k < 10000; ++k)
        for (double p : {1e-4, 0.3, 0.5, 0.9999}) EXPECT_LE(stats::binom_cdf(k, 10000, p), 1.0) << k << " " << p;
}

// The smallest count whose cumulative probability reaches alpha.
TEST(BinomInv, Bisection) {
    struct Case {
        double n, p, alpha, want;
    };
    const Case cases[] = {
        {10, 0.5, 0, 0},    {1, 0.5, 0.9, 1},   {0, 0.5, 0.5, 0},      {10, 0.5, 0.5, 5},
        {10, 0.5, 1, 10},   {2, 0.5, 0.25, 0},  {2, 0.5, 0.2500001, 1}, {1e6, 0.5, 0.6, 500127},
    };
    for (const Case& c : cases) {
        const double got = stats::binom_inv(c.n, c.p, c.alpha);
        EXPECT_EQ(got, c.want) << c.n << " " << c.p << " " << c.alpha;
        if (got > 0) {
            EXPECT_LT(stats::binom_cdf(got - 1, c.n, c.p), c.alpha);
        }
        EXPECT_GE(stats::binom_cdf(got, c.n, c.p), c.alpha);
    }
}

// Past 2^53 neighbouring counts are more than 1 apart; the search must stop
// where the midpoint lands on an end rather than spin.
TEST(BinomInv, EndsPastExactCounts) {
    for (double n : {std::ldexp(1.0, 53), std::ldexp(1.0, 60), 1e300}) {
        const double got = stats::binom_inv(n, 0.5, 0.5);
        EXPECT_TRUE(got >= 0 && got <= n) << n << ": " << got;
    }
}

}  // namespace
