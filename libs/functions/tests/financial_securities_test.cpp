/*
 * Tests the bond price and yield functions in two ways. Through the registry, each yield function
 * gets the price its partner has just computed and must return the yield that went in. Called
 * directly, odd_first and odd_last must give the period fractions that the odd coupon formulas
 * work with, checked against day counts done by hand. The last test passes NaN where a count,
 * limit or date is expected and requires an error value.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "orlith_functions/financial.h"
#include "orlith_functions/registry.h"
#include "values.h"

using namespace test;
using namespace test::given;
using orlith_core::date::DateSystem;
namespace fin = orlith_functions::financial;

namespace {

// Fixed answers for date system, clock and random numbers keep results the same from run to run.
struct FinCtx : orlith_functions::Ctx {
    DateSystem date_system() override { return DateSystem::D1900; }
    double now_serial() override { return 0; }
    double random() override { return 0.5; }
};

double serial(int y, int m, int d) { return *orlith_core::date::serial_from_ymd(DateSystem::D1900, y, m, d); }

// The lookup result is dereferenced at once, so fn must be a registered name.
Value call_value(const std::string& fn, const std::vector<Arg>& args) {
    FinCtx ctx;
    return orlith_functions::call(*orlith_functions::lookup(fn), args, ctx);
}

// A result that is not a number is recorded as a failure and returned as NaN. The surrounding
// loops go on, and the comparison that uses the NaN fails too, since no tolerance admits it.
double call(const std::string& fn, const std::vector<double>& xs) {
    std::vector<Arg> args;
    for (double x : xs) args.push_back(n(x));
    const Value v = call_value(fn, args);
    EXPECT_EQ(v.kind(), Value::Kind::Number) << fn << ": " << show(v);
    return v.kind() == Value::Kind::Number ? v.as_number() : std::nan("");
}

// With the three sets of dates these lists give 3 * 3 * 5 * 3 = 135 combinations, each with three
// round trips.
constexpr double FREQUENCIES[] = {1, 2, 4};
constexpr double BASES[] = {0, 1, 2, 3, 4};
constexpr double YIELDS[] = {0, 0.03, 0.12};

}  // namespace

// Each yield function undoes its price function over dates with and without month
// ends, every frequency and basis, a zero and a high yield.
TEST(FinancialSecurities, YieldsUndoPrices) {
    struct Dates {
        double settlement, maturity, issue, first_coupon;
    };
    // In each row issue comes before settlement, then first_coupon, then maturity, the order that
    // the odd first period functions insist on.
    const Dates dates[] = {
        {serial(2008, 2, 15), serial(2017, 11, 15), serial(2007, 12, 1), serial(2008, 5, 15)},
        {serial(2010, 7, 31), serial(2013, 1, 31), serial(2010, 3, 10), serial(2011, 1, 31)},
        {serial(2012, 2, 29), serial(2040, 8, 31), serial(2011, 6, 30), serial(2012, 8, 31)},
    };
    for (const Dates& d : dates) {
        for (double f : FREQUENCIES) {
            for (double basis : BASES) {
                for (double y : YIELDS) {
                    const std::string where = std::to_string(d.settlement) + " f" + std::to_string(f) + " basis " +
                                              std::to_string(basis) + " y " + std::to_string(y);
                    const double p = call("PRICE", {d.settlement, d.maturity, 0.05, y, 100, f, basis});
                    EXPECT_NEAR(call("YIELD", {d.settlement, d.maturity, 0.05, p, 100, f, basis}), y, 1e-10) << where;

                    const double odd_f = call("ODDFPRICE", {d.settlement, d.maturity, d.issue, d.first_coupon, 0.05,
                                                            y, 100, f, basis});
                    EXPECT_NEAR(call("ODDFYIELD", {d.settlement, d.maturity, d.issue, d.first_coupon, 0.05, odd_f, 100,
                                                   f, basis}),
                                y, 1e-10)
                        << where;

                    // The same dates serve in other roles here: the issue date acts as the last
                    // interest date and the first coupon date as the settlement, which keeps last
                    // interest before settlement before maturity.
                    const double odd_l = call("ODDLPRICE", {d.first_coupon, d.maturity, d.issue, 0.05, y, 100, f, basis});
                    EXPECT_NEAR(call("ODDLYIELD", {d.first_coupon, d.maturity, d.issue, 0.05, odd_l, 100, f, basis}), y,
                                1e-10)
                        << where;
                }
            }
        }
    }
}

// Short and long first periods, and a first coupon at a month's end whose quasi
// periods end on month ends (30 November, 31 August, 31 May).
TEST(FinancialSecurities, OddFirstQuasiPeriods) {
    struct Case {
        const char* name;
        unsigned basis;
        double settlement, maturity, issue, first_coupon, frequency;
        double n, nq, s, dc, a;
    };
    // Fractions are days over the length of their quasi period. In the short case 15 October to 1
    // March is 136 of 180 days, split at settlement into a = 26 and s = 110. In the long case the
    // quasi date 1 September divides the time: issue to there is 76 days, then one whole period,
    // so dc is 1 + 76/180, and nq is the 1 whole period left after s. The quarterly case uses
    // actual days, so its periods have different lengths, 92 and 91.
    const Case cases[] = {
        {"short", 0, serial(2008, 11, 11), serial(2021, 3, 1), serial(2008, 10, 15), serial(2009, 3, 1), 2, 24, 0,
         110.0 / 180, 136.0 / 180, 26.0 / 180},
        {"long", 0, serial(2008, 7, 1), serial(2021, 3, 1), serial(2008, 6, 15), serial(2009, 3, 1), 2, 24, 1,
         60.0 / 180, 1 + 76.0 / 180, 16.0 / 180},
        {"month ends", 1, serial(2008, 9, 15), serial(2010, 2, 28), serial(2008, 7, 15), serial(2009, 2, 28), 4, 4, 1,
         76.0 / 91, 2 + 47.0 / 92, 15.0 / 91 + 47.0 / 92},
    };
    for (const Case& c : cases) {
        const auto got = fin::odd_first(c.basis, c.settlement, c.maturity, c.issue, c.first_coupon, c.frequency);
        ASSERT_TRUE(got) << c.name;
        const fin::OddFirst& t = got.value();
        EXPECT_EQ(t.n, c.n) << c.name;
        EXPECT_EQ(t.nq, c.nq) << c.name;
        EXPECT_NEAR(t.s, c.s, 1e-15) << c.name;
        EXPECT_NEAR(t.dc, c.dc, 1e-15) << c.name;
        EXPECT_NEAR(t.a, c.a, 1e-15) << c.name;
    }
    // Equal dates are refused as well. The three calls set settlement to the issue date,
    // settlement to the first coupon, and maturity to the first coupon.
    const double issue = serial(2008, 10, 15), first = serial(2009, 3, 1), maturity = serial(2021, 3, 1);
    EXPECT_FALSE(fin::odd_first(0, issue, maturity, issue, first, 2));
    EXPECT_FALSE(fin::odd_first(0, first, maturity, issue, first, 2));
    EXPECT_FALSE(fin::odd_first(0, serial(2008, 11, 11), first, issue, first, 2));
}

// One quasi period when maturity comes before the first quasi date, two otherwise,
// and month ends kept after a last interest date on 29 February.
TEST(FinancialSecurities, OddLastQuasiPeriods) {
    struct Case {
        const char* name;
        unsigned basis;
        double settlement, maturity, last_interest, frequency;
        double dc, a, dsc;
    };
    // dc runs from last interest to maturity, a to settlement, and dsc is the rest, so dc = a +
    // dsc. The first quasi date after 15 October is 15 April: maturity on 15 March takes 150 of
    // 180 days, while 15 June takes a whole period and 60 days more. From 29 February the quasi
    // dates are 31 August and 28 February, and that second period has 181 days.
    const Case cases[] = {
        {"one", 0, serial(2008, 2, 7), serial(2008, 3, 15), serial(2007, 10, 15), 2, 150.0 / 180, 112.0 / 180,
         38.0 / 180},
        {"two", 0, serial(2008, 2, 7), serial(2008, 6, 15), serial(2007, 10, 15), 2, 1 + 60.0 / 180, 112.0 / 180,
         128.0 / 180},
        {"month ends", 1, serial(2008, 9, 10), serial(2009, 1, 31), serial(2008, 2, 29), 2, 1 + 153.0 / 181,
         1 + 10.0 / 181, 143.0 / 181},
    };
    for (const Case& c : cases) {
        const auto got = fin::odd_last(c.basis, c.settlement, c.maturity, c.last_interest, c.frequency);
        ASSERT_TRUE(got) << c.name;
        EXPECT_NEAR(got.value().dc, c.dc, 1e-15) << c.name;
        EXPECT_NEAR(got.value().a, c.a, 1e-15) << c.name;
        EXPECT_NEAR(got.value().dsc, c.dsc, 1e-15) << c.name;
    }
    // Settlement has to lie strictly between last interest and maturity, and equality at either
    // end is refused.
    const double last = serial(2007, 10, 15);
    EXPECT_FALSE(fin::odd_last(0, last, serial(2008, 6, 15), last, 2));
    EXPECT_FALSE(fin::odd_last(0, serial(2008, 6, 15), serial(2008, 6, 15), last, 2));
}

// Counts and limits read from a NaN must fail their tests, never reach a loop or a cast.
TEST(FinancialSecurities, NotANumberFailsTheLimits) {
    const double nan = std::nan("");
    struct Case {
        std::string fn;
        std::vector<Arg> args;
        std::string want;
    };
    // Ordered comparisons with NaN are false, so a test that rejects x < 1 would let it pass. The
    // limits have to be phrased as what is accepted, with anything else turned away. EUROCONVERT
    // differs from the others in answering #VALUE!.
    const Case cases[] = {
        {"VDB", {n(1000), n(100), n(5), n(0), n(nan)}, "#NUM!"},
        {"DB", {n(1000), n(100), n(nan), n(1)}, "#NUM!"},
        {"DB", {n(1000), n(100), n(5), n(nan)}, "#NUM!"},
        {"AMORDEGRC", {n(1000), n(1), n(2), n(0), n(nan), n(0.1)}, "#NUM!"},
        {"DOLLARDE", {n(1.02), n(nan)}, "#NUM!"},
        {"EUROCONVERT", {n(1), s("FRF"), s("DEM"), b(true), n(nan)}, "#VALUE!"},
        {"PRICE", {n(serial(2008, 2, 15)), n(nan), n(0.05), n(0.05), n(100), n(2)}, "#NUM!"},
    };
    for (const Case& c : cases) EXPECT_EQ(show(call_value(c.fn, c.args)), c.want) << c.fn;
}
