/*
 * Tests the financial function family, mostly through the registry as a formula would call it.
 * Tables of calls go through check, which compares printed results or near numbers, and
 * check_same, which wants two argument lists to give the same number. The shared helpers beneath
 * the functions, solve_rate, day_count, year_frac and coupons, are also called directly with dates
 * and roots that can be worked out by hand. Both date systems are covered, and serials must be
 * built in the same system that the call runs in.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_functions/financial.h"
#include "orlith_functions/registry.h"
#include "values.h"

using namespace test;
using namespace test::given;
using orlith_core::date::DateSystem;
using E = CellError::Kind;
namespace fin = orlith_functions::financial;

namespace {

// The date system can be set per call, while clock and random numbers are fixed so that results
// repeat.
struct FinCtx : orlith_functions::Ctx {
    DateSystem system = DateSystem::D1900;
    DateSystem date_system() override { return system; }
    double now_serial() override { return 0; }
    double random() override { return 0.5; }
};

double serial(int y, int m, int d, DateSystem system = DateSystem::D1900) {
    return *orlith_core::date::serial_from_ymd(system, y, m, d);
}
// Builds the serial in the 1900 system only, so cases that use it must run under the default
// system of check.
Arg day(int y, int m, int d) { return n(serial(y, m, d)); }

// Each call gets a new context, so no case can influence the next. An unknown name gives an error
// value, which then shows up as an ordinary mismatch in the table.
Value call_in(DateSystem system, const std::string& fn, const std::vector<Arg>& args) {
    FinCtx ctx;
    ctx.system = system;
    const orlith_functions::FnSpec* spec = orlith_functions::lookup(fn);
    if (spec == nullptr) return err(E::Name);
    return orlith_functions::call(*spec, args, ctx);
}

// want is a printed result, or "~x" for a number within 1e-10 relative of x.
struct Case {
    std::string fn;
    std::vector<Arg> args;
    std::string want;
};

void check(const std::vector<Case>& cases, DateSystem system = DateSystem::D1900) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const Value got = call_in(system, c.fn, c.args);
        if (c.want.starts_with("~")) {
            double want = 0;
            std::from_chars(c.want.data() + 1, c.want.data() + c.want.size(), want);
            // ASSERT leaves check at once, because as_number below needs a number. The remaining
            // cases of that table are then not run, while a plain mismatch lets them go on.
            ASSERT_EQ(got.kind(), Value::Kind::Number) << c.fn << ", case " << i << ": " << show(got);
            // The tolerance is relative above 1 and absolute below: about 1.07e-7 for -1073.64,
            // but 1e-10 for 0.1. This keeps an expected 0 usable.
            EXPECT_NEAR(got.as_number(), want, 1e-10 * std::max(1.0, std::fabs(want))) << c.fn << ", case " << i;
        } else {
            EXPECT_EQ(show(got), c.want) << c.fn << ", case " << i;
        }
    }
}

// Calls that must agree with each other.
struct Same {
    std::string fn;
    std::vector<Arg> a;
    std::vector<Arg> b;
};

void check_same(const std::vector<Same>& cases, DateSystem system = DateSystem::D1900) {
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Same& c = cases[i];
        const Value a = call_in(system, c.fn, c.a);
        // The first result must be a number, or two calls failing with the same error would count
        // as agreement.
        EXPECT_EQ(a.kind(), Value::Kind::Number) << c.fn << ", case " << i << ": " << show(a);
        EXPECT_EQ(show(a), show(call_in(system, c.fn, c.b))) << c.fn << ", case " << i;
    }
}

// Writes one digit per entry, so kinds 0, 1, 1 become "011" and can be compared as text.
std::string kinds(const orlith_functions::FnSpec& spec) {
    std::string out;
    for (std::uint8_t k : spec.arg_kinds) out += std::to_string(k);
    return out;
}

}  // namespace

TEST(FinancialFamily, RowsInOrderWithTheirKinds) {
    std::vector<std::string> names;
    for (const orlith_functions::FnSpec& spec : fin::specs()) {
        names.emplace_back(spec.name);
        const bool addin = spec.name == std::string_view("EUROCONVERT");
        EXPECT_EQ(spec.category, addin ? orlith_functions::Category::AddIn : orlith_functions::Category::Financial)
            << spec.name;
        EXPECT_FALSE(spec.volatile_) << spec.name;
    }
    // The whole list is compared, order included, so adding, removing or moving a function means
    // changing it here as well.
    EXPECT_EQ(names, (std::vector<std::string>{"PMT",       "IPMT",     "PPMT",      "PV",       "FV",
                                               "NPER",      "RATE",     "CUMIPMT",   "CUMPRINC", "NPV",
                                               "XNPV",      "IRR",      "XIRR",      "MIRR",     "FVSCHEDULE",
                                               "EFFECT",    "NOMINAL",  "ISPMT",     "PDURATION", "RRI",
                                               "DOLLARDE",  "DOLLARFR", "SLN",       "SYD",      "DB",
                                               "DDB",       "VDB",      "AMORLINC",  "AMORDEGRC", "ACCRINT",
                                               "ACCRINTM",  "COUPDAYBS", "COUPDAYS", "COUPDAYSNC", "COUPNCD",
                                               "COUPPCD",   "COUPNUM",  "DISC",      "PRICEDISC", "YIELDDISC",
                                               "INTRATE",   "RECEIVED", "TBILLPRICE", "TBILLYIELD", "TBILLEQ",
                                               "PRICEMAT",  "YIELDMAT", "PRICE",     "YIELD",    "DURATION",
                                               "MDURATION", "ODDFPRICE", "ODDFYIELD", "ODDLPRICE", "ODDLYIELD",
                                               "EUROCONVERT"}));
    // In these six functions a 0 stands at the arguments that take a list of flows, dates or
    // rates, and a 1 at the single numbers. IRR has its values first and then the guess, hence
    // "01".
    const std::pair<const char*, const char*> expected[] = {{"NPV", "10"},  {"XNPV", "100"}, {"IRR", "01"},
                                                            {"XIRR", "001"}, {"MIRR", "011"}, {"FVSCHEDULE", "10"}};
    for (const auto& [name, k] : expected) {
        const orlith_functions::FnSpec* spec = orlith_functions::lookup(name);
        ASSERT_NE(spec, nullptr) << name;
        EXPECT_EQ(kinds(*spec), k) << name;
    }
}

TEST(FinancialFamily, TimeValueOfMoney) {
    // A rate of 0 needs its own branch, as the annuity formula divides by the rate: 1000 over 10
    // periods is -100 each. Interest on a first payment made at the start is 0. EFFECT cuts 4.9
    // periods to 4, giving 1.025^4 - 1. ISPMT counts periods from 0, so period 1 of 10 leaves 9/10
    // of the loan: -1000 * 0.1 * 0.9 = -90. FVSCHEDULE multiplies 100 * 1.1 * 1.2 = 132 and passes
    // over blank cells, but not text. Of two bad arguments the first one's error is returned.
    check({
        {"PMT", {n(0), n(10), n(1000)}, "-100"},
        {"PMT", {n(0), n(10), n(1000), n(0), n(1)}, "-100"},
        {"PMT", {n(0.1), n(0), n(1000)}, "#NUM!"},
        {"PMT", {n(0.05 / 12), n(360), n(200000)}, "~-1073.64324602428"},
        {"PMT", {e(E::Div0), e(E::NA), n(1)}, "#DIV/0!"},
        {"PV", {n(0), n(0), n(100), n(50)}, "-50"},
        {"FV", {n(0), n(0), n(100), n(50)}, "-50"},
        {"IPMT", {n(0.1), n(1), n(10), n(1000), n(0), n(1)}, "0"},
        {"IPMT", {n(0), n(3), n(10), n(1000)}, "0"},
        {"IPMT", {n(0.1), n(1), n(10), n(1000)}, "-100"},
        {"IPMT", {n(0.1), n(0.5), n(10), n(1000)}, "#NUM!"},
        {"IPMT", {n(0.1), n(11), n(10), n(1000)}, "#NUM!"},
        {"PPMT", {n(0), n(1), n(10), n(1000)}, "-100"},
        {"NPER", {n(-1), n(100), n(1000)}, "#NUM!"},
        {"NPER", {n(0), n(0), n(1000)}, "#NUM!"},
        {"NPER", {n(0), n(-100), n(1000)}, "10"},
        {"NPER", {n(0.05 / 12), n(-1073.64324602428), n(200000)}, "~360"},
        {"CUMIPMT", {n(0.1), n(10), n(1000), n(1), n(10), n(0.5)}, "#NUM!"},
        {"CUMIPMT", {n(0.1), n(10), n(1000), n(1), n(11), n(0)}, "#NUM!"},
        {"CUMIPMT", {n(0.1), n(10), n(1000), n(0), n(10), n(0)}, "#NUM!"},
        {"CUMPRINC", {n(0.1), n(10), n(1000), n(1), n(10), n(0)}, "~-1000"},
        {"CUMPRINC", {n(0.1), n(10), n(1000), n(1), n(10), n(1)}, "~-1000"},
        {"EFFECT", {n(0.1), n(4.9)}, "~0.103812890625"},
        {"EFFECT", {n(0.1), n(0.5)}, "#NUM!"},
        {"NOMINAL", {n(0.103812890625), n(4)}, "~0.1"},
        {"NOMINAL", {n(0), n(4)}, "#NUM!"},
        {"ISPMT", {n(0.1), n(1), n(0), n(1000)}, "#DIV/0!"},
        {"ISPMT", {n(0.1), n(1), n(10), n(1000)}, "-90"},
        {"PDURATION", {n(0.1), n(100), n(121)}, "~2"},
        {"PDURATION", {n(0), n(100), n(121)}, "#NUM!"},
        {"RRI", {n(2), n(100), n(121)}, "~0.1"},
        {"RRI", {n(2), n(-100), n(50)}, "#NUM!"},
        {"FVSCHEDULE", {n(100), written(row({number(0.1), number(0.2)}))}, "~132"},
        {"FVSCHEDULE", {n(100), from_cells(col({number(0.1), blank(), number(0.2)}))}, "~132"},
        {"FVSCHEDULE", {n(100), from_cells(col({number(0.1), txt("x")}))}, "#VALUE!"},
        {"FVSCHEDULE", {n(100), from_cells(col({number(0.1), err(E::Ref)}))}, "#REF!"},
    });
    // Any payment type other than 0 counts as 1, even a negative one. Written blanks take the
    // default, and CUMIPMT cuts both the number of periods and the end period to whole numbers. A
    // fractional period is still fine for IPMT.
    check_same({
        {"PMT", {n(0.1), n(10), n(1000), n(0), n(2)}, {n(0.1), n(10), n(1000), n(0), n(1)}},
        {"PMT", {n(0.1), n(10), n(1000), n(0), n(-1)}, {n(0.1), n(10), n(1000), n(0), n(1)}},
        {"PMT", {n(0.1), n(10), n(1000), written(blank()), written(blank())}, {n(0.1), n(10), n(1000)}},
        {"IPMT", {n(0.1), n(1.5), n(10), n(1000)}, {n(0.1), n(1.5), n(10), n(1000)}},
        {"CUMIPMT", {n(0.1), n(10.9), n(1000), n(1), n(10.9), n(0)}, {n(0.1), n(10), n(1000), n(1), n(10), n(0)}},
    });
}

TEST(FinancialFamily, CashFlowRates) {
    // One outflow and four inflows, with day serials in ascending order. XNPV and XIRR pair the
    // two lists by position.
    const Value flows = col({number(-10000), number(2750), number(4250), number(3250), number(2750)});
    const Value flow_days = col({number(39448), number(39508), number(39751), number(39859), number(39904)});
    // IRR skips text in cells but passes errors on, and needs flows of both signs. NPV discounts
    // the first flow too: 100/1.1 + 100/1.21 = 173.55. XNPV is stricter: lists of different length
    // and dates before the first one are #NUM!, and text among the flows is #VALUE!. Text dates
    // are accepted and cut to whole days, so "39813.7" is 365 days after 39448 and -100 + 110/1.1
    // comes to 0. At a rate of -1 NPV gives #DIV/0! but XNPV gives #NUM!.
    check({
        {"RATE", {n(0), n(-100), n(1000)}, "#NUM!"},
        {"RATE", {n(10), n(100), n(1000)}, "#NUM!"},
        {"RATE", {n(360), n(-1073.64324602428), n(200000)}, "~0.00416666666666667"},
        {"IRR", {written(row({number(-100), number(110)}))}, "~0.1"},
        {"IRR", {written(row({number(100), number(50)}))}, "#NUM!"},
        {"IRR", {from_cells(col({number(-100), txt("x"), number(110)}))}, "~0.1"},
        {"IRR", {from_cells(col({number(-100), err(E::NA), number(110)}))}, "#N/A"},
        {"NPV", {n(-1), n(100)}, "#DIV/0!"},
        {"NPV", {n(0.1), n(100), n(100)}, "~173.553719008264"},
        {"NPV", {n(0.1), from_cells(col({blank(), blank()}))}, "0"},
        {"XNPV", {n(0.1), written(flows), written(col({number(39448), number(39508)}))}, "#NUM!"},
        {"XNPV", {n(0.1), written(row({number(-100), number(110)})), written(row({number(39448), number(39447)}))},
         "#NUM!"},
        {"XNPV", {n(0.1), written(row({number(-100), txt("110")})), written(row({number(39448), number(39813)}))},
         "#VALUE!"},
        {"XNPV", {n(0.1), written(row({number(-100), number(110)})), written(row({number(39448), txt("39813.7")}))},
         "~0"},
        {"XNPV", {n(-1), written(flows), written(flow_days)}, "#NUM!"},
        {"XIRR", {written(flows), written(flow_days)}, "~0.373362533518832"},
        {"XIRR", {written(row({number(100), number(50)})), written(row({number(1), number(2)}))}, "#NUM!"},
        {"MIRR", {written(row({number(-100)})), n(0.1), n(0.1)}, "#DIV/0!"},
        {"MIRR", {written(row({number(100), number(50)})), n(0.1), n(0.1)}, "#DIV/0!"},
        {"MIRR", {written(row({number(-100), number(121)})), n(0.05), n(0.1)}, "~0.21"},
    });
}

TEST(FinancialFamily, SolveRateFindsRootsOrReportsNone) {
    struct Root {
        // A plain function pointer is enough here, since the lambdas in the table capture nothing.
        double (*f)(double);
        double guess;
        std::string want;
    };
    // r * r - 0.04 also has a root at -0.2, and from the guess 0.1 the solver must settle on 0.2.
    // A function that stays positive and one that returns NaN throughout must both end in #NUM!,
    // not in an endless search.
    const Root cases[] = {
        {[](double r) { return r * r - 0.04; }, 0.1, "~0.2"},
        // Newton cannot start from any rate: a step, only the grid's bisection finds it.
        {[](double r) { return r < 0.3 ? -1.0 : 1.0; }, 0.1, "~0.3"},
        {[](double r) { return 1 + r * r; }, 0.1, "#NUM!"},
        {[](double) { return std::nan(""); }, 0.1, "#NUM!"},
    };
    for (const Root& c : cases) {
        const ErrorOr<double> got = fin::solve_rate(fin::RateFn(c.f), c.guess);
        if (c.want.starts_with("~")) {
            ASSERT_TRUE(got) << c.want;
            EXPECT_NEAR(got.value(), std::stod(c.want.substr(1)), 1e-9);
        } else {
            EXPECT_EQ(show(got), c.want);
        }
    }
}

TEST(FinancialFamily, DayCounts) {
    struct Count {
        double start, end;
        unsigned basis;
        double days;
    };
    // In basis 0 a start on the 31st or at the end of February counts as the 30th, and an end on
    // the 31st is only pulled back to 30 when the start is 30 too. So 30 January to 31 March is 60
    // days, but 29 January to 31 March is 62. In basis 4, 31 January to 28 February is 30 + 28 -
    // 30 = 28. Reversed dates give a negative count.
    const Count counts[] = {
        {serial(2023, 1, 31), serial(2023, 3, 1), 0, 31},   {serial(2023, 2, 28), serial(2023, 3, 31), 0, 30},
        {serial(2023, 1, 30), serial(2023, 3, 31), 0, 60},  {serial(2023, 1, 29), serial(2023, 3, 31), 0, 62},
        {serial(2024, 2, 29), serial(2025, 2, 28), 0, 360}, {serial(2023, 1, 31), serial(2023, 2, 28), 4, 28},
        {serial(2023, 1, 31), serial(2023, 2, 28), 1, 28},  {serial(2023, 3, 31), serial(2023, 1, 31), 2, -59},
    };
    for (const Count& c : counts) EXPECT_EQ(show(fin::day_count(c.start, c.end, c.basis)), show(c.days)) << c.start;

    struct Frac {
        double a, b;
        unsigned basis;
        double years;
    };
    // Basis 1 divides actual days by the year length. Up to a year that is 365 or 366, so 1 March
    // 2019 to 1 March 2020 is 366/366 = 1. For longer spans it is the mean over the calendar years
    // touched: 731 days over (365 + 366 + 365) / 3. Reversed dates give a positive fraction,
    // unlike day_count.
    const Frac fracs[] = {
        {serial(2020, 1, 1), serial(2021, 1, 1), 1, 1},
        {serial(2019, 3, 1), serial(2020, 3, 1), 1, 1},
        {serial(2019, 1, 1), serial(2019, 7, 2), 1, 182.0 / 365},
        {serial(2019, 1, 1), serial(2021, 1, 1), 1, 731.0 / (1096.0 / 3)},
        {serial(2021, 1, 1), serial(2020, 1, 1), 1, 1},
        {serial(2020, 1, 1), serial(2020, 7, 1), 0, 0.5},
        {serial(2020, 1, 1), serial(2020, 7, 1), 3, 182.0 / 365},
    };
    for (const Frac& c : fracs) {
        const ErrorOr<double> got = fin::year_frac(c.a, c.b, c.basis);
        ASSERT_TRUE(got) << c.a;
        EXPECT_NEAR(got.value(), c.years, 1e-15) << c.a << " basis " << c.basis;
    }
}

TEST(FinancialFamily, CouponSchedules) {
    struct Sched {
        double settlement, maturity, frequency;
        double previous, next, count;
    };
    // Coupon dates are counted back from maturity, and a maturity at a month's end keeps all of
    // them at month ends: half a year before 30 September is 31 March, not the 30th. A settlement
    // on a coupon date makes that date the previous one, so it is not counted. The last row spans
    // nearly the whole calendar, one coupon a year from 1901 to 9999, which is 8099.
    const Sched cases[] = {
        {serial(2024, 1, 1), serial(2024, 3, 31), 2, serial(2023, 9, 30), serial(2024, 3, 31), 1},
        {serial(2024, 1, 1), serial(2024, 9, 30), 2, serial(2023, 9, 30), serial(2024, 3, 31), 2},
        {serial(2023, 8, 1), serial(2024, 4, 30), 4, serial(2023, 7, 31), serial(2023, 10, 31), 3},
        {serial(2023, 10, 31), serial(2024, 4, 30), 4, serial(2023, 10, 31), serial(2024, 1, 31), 2},
        {serial(1901, 1, 1), serial(9999, 12, 31), 1, serial(1900, 12, 31), serial(1901, 12, 31), 8099},
    };
    for (const Sched& c : cases) {
        const ErrorOr<fin::Coupons> got = fin::coupons(c.settlement, c.maturity, c.frequency);
        ASSERT_TRUE(got) << c.settlement;
        EXPECT_EQ(got.value().previous, c.previous) << c.settlement;
        EXPECT_EQ(got.value().next, c.next) << c.settlement;
        EXPECT_EQ(got.value().count, c.count) << c.settlement;
    }
    // The coupon before settlement would fall on 30 June 1899, which has no serial, so the
    // schedule is refused.
    const ErrorOr<fin::Coupons> before_1900 = fin::coupons(serial(1900, 3, 1), serial(1900, 6, 30), 1);
    ASSERT_FALSE(before_1900);
    EXPECT_EQ(before_1900.error(), CellError::Num);
}

TEST(FinancialFamily, CouponFunctionsAndAccruedInterest) {
    const Arg settle = day(2024, 1, 1), m = day(2024, 3, 31);
    // In basis 0 COUPDAYSNC is the period less the days gone by, 180 - 91 = 89, where counting
    // straight to 31 March would give 90. In basis 3 a half year is 365/2 = 182.5 days. ACCRINT
    // counts from issue by default, but a false last argument starts at a first interest date that
    // has passed: 45 days from 31 March give 12.5, not 37.5. A written blank par means 1000, while
    // a blank cell reads as 0 and is refused. Serial 2958466 is one past 31 December 9999.
    std::vector<Case> cases = {
        {"COUPNUM", {day(2024, 3, 30), m, n(2)}, "1"},
        {"COUPPCD", {day(2023, 9, 30), m, n(2)}, show(serial(2023, 9, 30))},
        {"COUPNCD", {day(2023, 9, 30), m, n(2)}, show(serial(2024, 3, 31))},
        {"COUPDAYBS", {day(2011, 1, 25), day(2011, 11, 15), n(2), n(1)}, "71"},
        {"COUPDAYS", {day(2011, 1, 25), day(2011, 11, 15), n(2), n(1)}, "181"},
        {"COUPDAYS", {settle, m, n(2), n(3)}, "182.5"},
        {"COUPDAYSNC", {settle, m, n(2)}, "89"},
        {"COUPDAYSNC", {settle, m, n(2), n(1)}, "90"},
        {"COUPNUM", {settle, m, n(3)}, "#NUM!"},
        {"COUPNUM", {settle, m, n(2), n(5)}, "#NUM!"},
        {"COUPNUM", {n(-1), m, n(2)}, "#NUM!"},
        {"COUPNUM", {n(2958466), m, n(2)}, "#NUM!"},
        {"COUPNUM", {settle, n(std::nan("")), n(2)}, "#NUM!"},
        {"COUPNUM", {e(E::NA), n(1e300), n(2)}, "#N/A"},
        {"ACCRINT", {day(2008, 3, 1), day(2008, 8, 31), day(2008, 5, 1), n(0.1), n(1000), n(2), n(0)},
         "~16.6666666666667"},
        {"ACCRINT", {day(2008, 3, 1), day(2008, 8, 31), day(2008, 5, 1), n(0.1), written(blank()), n(2), n(0)},
         "~16.6666666666667"},
        {"ACCRINT", {day(2008, 3, 1), day(2008, 8, 31), day(2008, 5, 1), n(0.1), from_cells(blank()), n(2), n(0)},
         "#NUM!"},
        {"ACCRINT", {day(2008, 1, 1), day(2008, 3, 31), day(2008, 5, 15), n(0.1), n(1000), n(4), n(0)}, "~37.5"},
        {"ACCRINT",
         {day(2008, 1, 1), day(2008, 3, 31), day(2008, 5, 15), n(0.1), n(1000), n(4), n(0), b(false)},
         "~12.5"},
        {"ACCRINT",
         {day(2008, 1, 1), day(2008, 8, 31), day(2008, 5, 15), n(0.1), n(1000), n(4), n(0), b(false)},
         "~36.9444444444444"},
        {"ACCRINT", {day(2008, 5, 1), day(2008, 8, 31), day(2008, 5, 1), n(0.1), n(1000), n(2)}, "#NUM!"},
        {"ACCRINTM", {day(2020, 1, 1), day(2020, 7, 1), n(0.1)}, "~50"},
        {"ACCRINTM", {day(2020, 1, 1), day(2020, 7, 1), n(0.1), written(blank()), n(0)}, "~50"},
        {"ACCRINTM", {day(2020, 7, 1), day(2020, 1, 1), n(0.1)}, "#NUM!"},
    };
    // Settlement on the maturity date leaves no coupon period, so all six coupon functions must
    // refuse it.
    for (const char* fn : {"COUPDAYBS", "COUPDAYS", "COUPDAYSNC", "COUPNCD", "COUPPCD", "COUPNUM"})
        cases.push_back({fn, {m, m, n(2)}, "#NUM!"});
    check(cases);
}

// A date typed as text means the same day as a date cell of the workbook, so
// both land alike whatever the date system.
TEST(FinancialFamily, TextDatesFollowTheWorkbook) {
    for (DateSystem system : {DateSystem::D1900, DateSystem::D1904}) {
        const Arg maturity = n(serial(2030, 9, 30, system));
        // The coupons fall in March and September of the seven years 2024 to 2030, which makes 14.
        // The systems are 1462 days apart, so text always read as a 1900 serial would land in
        // January 2028 in a 1904 workbook and give 6.
        check({{"COUPNUM", {s("2024-01-15"), maturity, n(2)}, "14"},
               {"COUPNUM", {n(serial(2024, 1, 15, system)), maturity, n(2)}, "14"}},
              system);
        const Value values = row({number(-1000), number(600), number(600)});
        // Only the later dates are typed as text. The first stays a number on both sides, so text
        // read in the wrong system would change the distances and with them the discounting.
        check_same({{"XNPV",
                     {n(0.1), written(values),
                      written(row({number(serial(2024, 1, 15, system)), number(serial(2025, 1, 15, system)),
                                   number(serial(2026, 1, 15, system))}))},
                     {n(0.1), written(values),
                      written(row({number(serial(2024, 1, 15, system)), txt("2025-01-15"), txt("2026-01-15")}))}}},
                   system);
    }
}
