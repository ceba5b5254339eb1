/*
 * Runs the date and time worksheet functions against tables of expected results, most of them
 * under both the 1900 and the 1904 date system. A case names a function, its arguments and its
 * printed result; check looks the name up in the registry, calls it with a context holding a fixed
 * clock and date system, and compares text. Days turns calendar dates into serials of the system
 * under test, so one table serves both. The last test replays a generated table and compares
 * numbers within a tolerance instead.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_functions/date.h"
#include "orlith_functions/registry.h"
#include "values.h"

using namespace test;
using namespace test::given;
using orlith_core::date::DateSystem;

namespace {

// The clock is read as a 1900-system serial even when system is D1904: NOW must turn 45306.75 into
// 43844.75 there, a shift of 1462 days.
struct DateCtx : orlith_functions::Ctx {
    DateSystem system = DateSystem::D1900;
    double now = 0;
    DateSystem date_system() override { return system; }
    double now_serial() override { return now; }
    double random() override { return 0.5; }
};

constexpr DateSystem BOTH[] = {DateSystem::D1900, DateSystem::D1904};

const char* name(DateSystem system) { return system == DateSystem::D1900 ? "1900" : "1904"; }

// The result is dereferenced unchecked, so pass only dates the system can represent.
double serial(DateSystem system, int y, int m, int d) {
    return *orlith_core::date::serial_from_ymd(system, y, m, d);
}

// Dates of one system, as arguments and as printed results.
struct Days {
    DateSystem system;
    Arg at(int y, int m, int d) const { return n(serial(system, y, m, d)); }
    std::string is(int y, int m, int d) const { return show(serial(system, y, m, d)); }
};

struct Case {
    std::string fn;
    std::vector<Arg> args;
    std::string want;
};

// Mismatches are reported and the loop goes on, but an unknown function name ends this table,
// since ASSERT_NE returns from check; the calling test still continues.
void check(DateSystem system, const std::vector<Case>& cases, double now = 0) {
    DateCtx ctx;
    ctx.system = system;
    ctx.now = now;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const orlith_functions::FnSpec* spec = orlith_functions::lookup(c.fn);
        ASSERT_NE(spec, nullptr) << c.fn;
        EXPECT_EQ(show(orlith_functions::call(*spec, c.args, ctx)), c.want)
            << c.fn << ", case " << i << ", " << name(system) << " system";
    }
}

// Expected fractions pass through the same printing as results, so the expression given here must
// come to the same printed digits, not merely a close value.
std::string frac(double x) { return show(x); }

}  // namespace

// The size check makes adding or removing a function a deliberate change here, and the name
// comparison also fixes the order of NOW before TODAY.
TEST(DateFamily, OnlyNowAndTodayAreVolatile) {
    std::vector<std::string> names;
    for (const orlith_functions::FnSpec& spec : orlith_functions::date::specs()) {
        EXPECT_EQ(spec.category, orlith_functions::Category::DateTime) << spec.name;
        if (spec.volatile_) names.emplace_back(spec.name);
    }
    EXPECT_EQ(orlith_functions::date::specs().size(), 25u);
    EXPECT_EQ(names, (std::vector<std::string>{"NOW", "TODAY"}));
}

// Serial 60 is 29 February 1900, a day the real calendar lacks, so 1 March is 61. Small years
// count from 1900 (99 gives 1999), and months and days carry over: month 14 of 2024 is February
// 2025. Arguments are cut toward zero, so month -0.5 becomes 0, December of the year before;
// rounding down would give November.
TEST(DateFamily, DateInThe1900System) {
    const Days d{DateSystem::D1900};
    check(DateSystem::D1900, {
        {"DATE", {n(1900), n(1), n(1)}, "1"},
        {"DATE", {n(1900), n(2), n(29)}, "60"},
        {"DATE", {n(1900), n(3), n(1)}, "61"},
        {"DATE", {n(1900), n(1), n(0)}, "0"},
        {"DATE", {n(99), n(1), n(1)}, d.is(1999, 1, 1)},
        {"DATE", {n(2024), n(14), n(1)}, d.is(2025, 2, 1)},
        {"DATE", {n(2024), n(1), n(0)}, d.is(2023, 12, 31)},
        {"DATE", {n(2024.9), n(-0.5), n(1)}, d.is(2023, 12, 1)},
        {"DATE", {n(-1), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(10000), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(2000), n(1'000'001), n(1)}, "#NUM!"},
        {"DATE", {n(2000), n(1), n(100'000'001)}, "#NUM!"},
        {"DATE", {n(9999), n(12), n(32)}, "#NUM!"},
        {"DATE", {n(1e300), n(1), n(1)}, "#NUM!"},
        {"DATE", {e(CellError::Ref), e(CellError::Div0), n(1)}, "#REF!"},
        {"DATE", {s("2000"), s("x"), n(1)}, "#VALUE!"},
    });
}

// Serial 0 is 1 January 1904, so the day before it has no serial, and year 3, read as 1903, is
// refused. The last day, 2957003, is the 1900 system's 2958465 less 1462.
TEST(DateFamily, DateInThe1904System) {
    check(DateSystem::D1904, {
        {"DATE", {n(1904), n(1), n(1)}, "0"},
        {"DATE", {n(1904), n(1), n(0)}, "#NUM!"},
        {"DATE", {n(3), n(1), n(1)}, "#NUM!"},
        {"DATE", {n(2024), n(1), n(15)}, "43844"},
        {"DATE", {n(9999), n(12), n(31)}, "2957003"},
    });
}

TEST(DateFamily, PartsOfASerial) {
    // Serial 0 reads as day 0 of January 1900. The fraction is dropped without rounding, so
    // 2958465.9 is still in 9999, yet -0.1 is refused rather than cut to 0.
    check(DateSystem::D1900, {
        {"YEAR", {n(60)}, "1900"},
        {"MONTH", {n(60)}, "2"},
        {"DAY", {n(60)}, "29"},
        {"DAY", {n(0)}, "0"},
        {"MONTH", {n(0)}, "1"},
        {"YEAR", {n(2958465.9)}, "9999"},
        {"YEAR", {n(2958466)}, "#NUM!"},
        {"YEAR", {n(-0.1)}, "#NUM!"},
        {"DAY", {n(45306.99999)}, "15"},
        {"DAY", {e(CellError::NA)}, "#N/A"},
    });
    check(DateSystem::D1904, {
        {"DAY", {n(2957003)}, "31"},
        {"YEAR", {n(2957004)}, "#NUM!"},
        {"DAY", {n(0)}, "1"},
    });
    // A date typed as text means the same day in either system.
    for (DateSystem system : BOTH) {
        check(system, {
            {"DAY", {s("2024-01-15")}, "15"},
            {"YEAR", {s("1/15/2024")}, "2024"},
            {"DAY", {s("someday")}, "#VALUE!"},
        });
    }
}

TEST(DateFamily, TimeAndItsParts) {
    // The serial is 13:45:30 on 15 January 2024. Clock parts round to the nearest second first:
    // 0.999994 of a day is 86399.48 s, still hour 23, while 0.999999 is 86399.91 s, which rounds
    // to midnight and gives 0 for all three parts. TIME wraps whole days away, so 25 hours is
    // 1/24, but a negative sum is an error.
    const double t = 45306 + (13 * 3600 + 45 * 60 + 30) / 86400.0;
    for (DateSystem system : BOTH) {
        check(system, {
            {"TIME", {n(25), n(0), n(0)}, frac(1.0 / 24)},
            {"TIME", {n(0), n(-30), n(0)}, "#NUM!"},
            {"TIME", {n(1), n(-30), n(0)}, frac(1.0 / 48)},
            {"TIME", {n(32768), n(0), n(0)}, "#NUM!"},
            {"TIME", {n(32767.9), n(0), n(0)}, frac(std::fmod(32767.0 * 3600, 86400) / 86400)},
            {"TIME", {n(24), n(0), n(0)}, "0"},
            {"TIME", {n(0), n(0), n(32768)}, "#NUM!"},
            {"HOUR", {n(t)}, "13"},
            {"MINUTE", {n(t)}, "45"},
            {"SECOND", {n(t)}, "30"},
            {"HOUR", {n(0.999994)}, "23"},
            {"HOUR", {n(0.999999)}, "0"},
            {"MINUTE", {n(0.999999)}, "0"},
            {"SECOND", {n(0.999999)}, "0"},
            {"SECOND", {n(0.5 / 86400)}, "1"},
            {"SECOND", {n(0.49 / 86400)}, "0"},
            {"HOUR", {n(-0.5)}, "#NUM!"},
            {"MINUTE", {s("12:34")}, "34"},
        });
    }
}

TEST(DateFamily, NowAndTodayFollowTheDateSystem) {
    const double now = 45306.75;
    check(DateSystem::D1900, {{"NOW", {}, "45306.75"}, {"TODAY", {}, "45306"}}, now);
    check(DateSystem::D1904, {{"NOW", {}, "43844.75"}, {"TODAY", {}, "43844"}}, now);
    // A clock that yields NaN must surface as an error value, not as a printed NaN.
    check(DateSystem::D1900, {{"NOW", {}, "#NUM!"}, {"TODAY", {}, "#NUM!"}},
          std::numeric_limits<double>::quiet_NaN());
}

TEST(DateFamily, Weeks) {
    for (DateSystem system : BOTH) {
        const Days d{system};
        const Arg sunday = d.at(2024, 1, 14), monday = d.at(2024, 1, 15);
        // Types 11 to 17 start the week on Monday through Sunday, so a Monday is day 7 under type
        // 12. Sunday 7 January 2024 opens week 2 when weeks start on Sunday but closes week 1 when
        // they start on Monday. ISO weeks belong to the year of their Thursday, which puts 1
        // January 2021 in week 53 and 30 December 2024 in week 1.
        std::vector<Case> cases = {
            {"WEEKDAY", {sunday}, "1"},
            {"WEEKDAY", {sunday, n(2)}, "7"},
            {"WEEKDAY", {monday, n(3)}, "0"},
            {"WEEKDAY", {monday, n(4)}, "#NUM!"},
            {"WEEKDAY", {sunday, n(1.9)}, "1"},
            {"WEEKDAY", {monday, n(12)}, "7"},
            {"WEEKDAY", {monday, n(16)}, "3"},
            {"WEEKDAY", {monday, n(17)}, "2"},
            {"WEEKDAY", {monday, n(1e300)}, "#NUM!"},
            {"WEEKNUM", {d.at(2024, 1, 7)}, "2"},
            {"WEEKNUM", {d.at(2024, 1, 7), n(2)}, "1"},
            {"WEEKNUM", {d.at(2024, 12, 31), n(2)}, "53"},
            {"WEEKNUM", {monday, n(3)}, "#NUM!"},
            {"WEEKNUM", {d.at(2021, 1, 1), n(21)}, "53"},
            {"ISOWEEKNUM", {d.at(2021, 1, 1)}, "53"},
            {"ISOWEEKNUM", {d.at(2024, 12, 30)}, "1"},
            {"ISOWEEKNUM", {d.at(2026, 12, 31)}, "53"},
        };
        // Type 21 is left out because ISO numbering can put 1 January in the previous year's last
        // week; the other types must give week 1 whatever weekday the year starts on.
        for (double type : {1, 2, 11, 12, 13, 14, 15, 16, 17}) {
            for (int year : {2021, 2023, 2024}) cases.push_back({"WEEKNUM", {d.at(year, 1, 1), n(type)}, "1"});
        }
        check(system, cases);
    }
    // The extra day in February 1900 makes serial 1 a Sunday here. The Thursday of its ISO week
    // would be serial -2, before the system begins, and the expected week is 0.
    check(DateSystem::D1900, {
        {"WEEKDAY", {n(1)}, "1"},
        {"ISOWEEKNUM", {n(0)}, "0"},
        {"ISOWEEKNUM", {n(1)}, "0"},
        {"WEEKNUM", {n(1), n(21)}, "0"},
    });
    // Serial 0 is a Friday, so serials 0 to 2 lie in a week whose Thursday is -1; here that is an
    // error, not 0. Serial 3, a Monday, opens week 1.
    check(DateSystem::D1904, {
        {"WEEKDAY", {n(0)}, "6"},
        {"ISOWEEKNUM", {n(0)}, "#NUM!"},
        {"ISOWEEKNUM", {n(2)}, "#NUM!"},
        {"ISOWEEKNUM", {n(3)}, "1"},
    });
}

TEST(DateFamily, MonthArithmetic) {
    for (DateSystem system : BOTH) {
        const Days d{system};
        // A day missing from the target month is pulled back to that month's last day: 31 March
        // 2024 less 13 months is 28 February 2023. The month count is cut to a whole number first.
        check(system, {
            {"EDATE", {d.at(2024, 1, 31), n(1)}, d.is(2024, 2, 29)},
            {"EDATE", {d.at(2024, 3, 31), n(-13)}, d.is(2023, 2, 28)},
            {"EDATE", {d.at(2024, 1, 15), n(1.9)}, d.is(2024, 2, 15)},
            {"EOMONTH", {d.at(2023, 1, 15), n(1)}, d.is(2023, 2, 28)},
            {"EOMONTH", {d.at(2023, 1, 15), n(-13)}, d.is(2021, 12, 31)},
            {"EDATE", {d.at(2023, 1, 15), n(200001)}, "#NUM!"},
            {"EDATE", {d.at(9999, 12, 1), n(1)}, "#NUM!"},
            {"EOMONTH", {n(-1), n(1)}, "#NUM!"},
            {"EDATE", {s("2024-01-31"), n(1)}, d.is(2024, 2, 29)},
        });
    }
    // Month ends follow the real calendar, so February 1900 ends at 59 although serial 60 exists.
    // Serial 75 is 15 March 1900.
    check(DateSystem::D1900, {
        {"EDATE", {n(31), n(1)}, "59"},
        {"EOMONTH", {n(75), n(-1)}, "59"},
    });
    check(DateSystem::D1904, {{"EDATE", {n(0), n(-1)}, "#NUM!"}});
}

TEST(DateFamily, DatedifAndDays) {
    for (DateSystem system : BOTH) {
        const Days d{system};
        const Arg from = d.at(2020, 3, 15), to = d.at(2023, 3, 10);
        // From 15 March 2020 to 10 March 2023 there are 35 full months, hence 2 years and 11
        // months over. MD borrows the length of the month before the end date, so 31 January to 1
        // March 2023 gives 1 - 31 + 28 = -2. The 365 under YD is the distance from 29 February
        // 2020 to 28 February 2021. In DAYS the end date comes first, and its range error wins
        // over the error in the second argument.
        check(system, {
            {"DATEDIF", {d.at(2020, 1, 1), d.at(2020, 1, 1), s("d")}, "0"},
            {"DATEDIF", {from, to, s(" Y")}, "#NUM!"},
            {"DATEDIF", {from, to, s("W")}, "#NUM!"},
            {"DATEDIF", {from, to, s("y")}, "2"},
            {"DATEDIF", {from, to, s("M")}, "35"},
            {"DATEDIF", {from, to, s("D")}, "1090"},
            {"DATEDIF", {from, to, s("YM")}, "11"},
            {"DATEDIF", {from, to, s("md")}, "23"},
            {"DATEDIF", {from, to, s("YD")}, "360"},
            {"DATEDIF", {d.at(2023, 1, 31), d.at(2023, 3, 1), s("MD")}, "-2"},
            {"DATEDIF", {d.at(2023, 12, 31), d.at(2024, 1, 1), s("MD")}, "1"},
            {"DATEDIF", {d.at(2020, 2, 29), d.at(2023, 2, 28), s("YD")}, "365"},
            {"DATEDIF", {to, from, s("D")}, "#NUM!"},
            {"DAYS", {d.at(2024, 3, 1), d.at(2024, 2, 1)}, "29"},
            {"DAYS", {d.at(2024, 2, 1), d.at(2024, 3, 1)}, "-29"},
            {"DAYS", {n(-1), e(CellError::Ref)}, "#NUM!"},
        });
    }
}

TEST(DateFamily, TextDates) {
    for (DateSystem system : BOTH) {
        const Days d{system};
        // DATEVALUE needs text with a date in it and drops the time; TIMEVALUE gives 0 for a date
        // without a time, yet refuses a bare number such as 12.
        check(system, {
            {"DATEVALUE", {n(5)}, "#VALUE!"},
            {"DATEVALUE", {s("10:30")}, "#VALUE!"},
            {"DATEVALUE", {s("50%")}, "#VALUE!"},
            {"DATEVALUE", {s("tomorrow")}, "#VALUE!"},
            {"DATEVALUE", {e(CellError::NA)}, "#N/A"},
            {"DATEVALUE", {s("2024-01-15")}, d.is(2024, 1, 15)},
            {"DATEVALUE", {s("1/15/2024 12:00")}, d.is(2024, 1, 15)},
            {"DATEVALUE", {s("15-Jan-24")}, d.is(2024, 1, 15)},
            {"TIMEVALUE", {s("2024-01-15")}, "0"},
            {"TIMEVALUE", {s("1/15/2024 12:00")}, "0.5"},
            {"TIMEVALUE", {s("6:00 PM")}, "0.75"},
            {"TIMEVALUE", {s("12")}, "#VALUE!"},
        });
    }
}

TEST(DateFamily, Days360AndYearfrac) {
    for (DateSystem system : BOTH) {
        const Days d{system};
        const Arg jan1_2023 = d.at(2023, 1, 1), jan1_2024 = d.at(2024, 1, 1), jul1_2024 = d.at(2024, 7, 1);
        // From 28 February to 31 March 2023, DAYS360 gives 30 by the default method, as both days
        // become 30, and 32 by the European one, where the start stays 28. YEARFRAC basis 0 gives
        // 31 days instead: the end stays 31 because the start was not yet 30 when compared. Basis
        // 1 over several years divides by the mean year length, here 365.25 for 2020 to 2023.
        std::vector<Case> cases = {
            {"DAYS360", {d.at(2023, 1, 31), d.at(2023, 2, 28)}, "28"},
            {"DAYS360", {d.at(2023, 1, 31), d.at(2023, 2, 28), b(true)}, "28"},
            {"DAYS360", {d.at(2023, 2, 28), d.at(2023, 3, 31)}, "30"},
            {"DAYS360", {d.at(2023, 2, 28), d.at(2023, 3, 31), b(true)}, "32"},
            {"DAYS360", {d.at(2023, 3, 31), d.at(2023, 2, 28)}, "-32"},
            {"DAYS360", {d.at(2023, 3, 15), d.at(2023, 3, 31)}, "16"},
            {"DAYS360", {jan1_2023, jan1_2024, e(CellError::Null)}, "#NULL!"},
            {"YEARFRAC", {jan1_2023, jan1_2024, n(1)}, "1"},
            {"YEARFRAC", {jan1_2024, d.at(2025, 1, 1), n(1)}, "1"},
            {"YEARFRAC", {d.at(2023, 3, 1), d.at(2024, 3, 1), n(1)}, frac(366.0 / 366)},
            {"YEARFRAC", {d.at(2023, 1, 1), d.at(2023, 7, 1), n(1)}, frac(181.0 / 365)},
            {"YEARFRAC", {d.at(2020, 1, 1), jan1_2023, n(1)}, frac(1096 / 365.25)},
            {"YEARFRAC", {d.at(2023, 1, 31), d.at(2023, 3, 31)}, frac(60.0 / 360)},
            {"YEARFRAC", {d.at(2023, 2, 28), d.at(2023, 3, 31), n(0)}, frac(31.0 / 360)},
            {"YEARFRAC", {d.at(2023, 2, 28), d.at(2023, 3, 31), n(4)}, frac(32.0 / 360)},
            {"YEARFRAC", {jan1_2023, jan1_2024, n(2)}, frac(365.0 / 360)},
            {"YEARFRAC", {jan1_2023, jan1_2024, n(3)}, "1"},
            {"YEARFRAC", {jan1_2023, jan1_2024, n(5)}, "#NUM!"},
            {"YEARFRAC", {jan1_2023, jan1_2024, n(-1)}, "#NUM!"},
            {"YEARFRAC", {jan1_2023, jan1_2024, written(blank())}, "1"},
            {"YEARFRAC", {jan1_2023, jan1_2024, from_cells(blank())}, "1"},
        };
        // The expected value comes from YEARFRAC itself with the dates in order, so these cases
        // prove that swapping the dates changes nothing, not that the fraction is right.
        for (double basis : {0, 1, 2, 3, 4}) {
            DateCtx ctx;
            ctx.system = system;
            const orlith_functions::FnSpec& yearfrac = *orlith_functions::lookup("YEARFRAC");
            const std::vector<Arg> forward = {jan1_2023, jul1_2024, n(basis)}, back = {jul1_2024, jan1_2023, n(basis)};
            cases.push_back({"YEARFRAC", back, show(orlith_functions::call(yearfrac, forward, ctx))});
        }
        check(system, cases);
    }
}

TEST(DateFamily, Feb29Between) {
    const double feb29_2024 = serial(DateSystem::D1900, 2024, 2, 29);
    // A range that starts and ends on the leap day contains it, so both ends are inclusive. The
    // last check spans serial 60, yet the 29 February of 1900 does not count as a leap day.
    EXPECT_TRUE(orlith_functions::date::feb29_between(DateSystem::D1900, feb29_2024, feb29_2024, 2024, 2024));
    EXPECT_FALSE(
        orlith_functions::date::feb29_between(DateSystem::D1900, feb29_2024 + 1, feb29_2024 + 400, 2024, 2025));
    EXPECT_FALSE(orlith_functions::date::feb29_between(DateSystem::D1900, 0, 100, 1900, 1900));
}

namespace {

// A golden row's arguments as plain data: a table of thousands of rows that build
// vectors is code some compilers take many minutes to optimise.
struct Literal {
    // None is the default, so slots a golden row leaves unfilled are skipped when its arguments
    // are built.
    enum class Kind : char { None, Number, Text, Logical } kind = Kind::None;
    double number = 0;
    std::string_view text;
    bool logical = false;

    // None would fall through to a logical FALSE, so callers must filter it out first.
    Arg arg() const { return kind == Kind::Number ? n(number) : kind == Kind::Text ? s(text) : b(logical); }
};
constexpr Literal N(double x) { return {Literal::Kind::Number, x, {}, false}; }
// The attribute keeps the build free of an unused-function warning when the golden table has no
// text arguments.
[[maybe_unused]] constexpr Literal T(std::string_view x) { return {Literal::Kind::Text, 0, x, false}; }
constexpr Literal B(bool x) { return {Literal::Kind::Logical, 0, {}, x}; }

struct GoldenRow {
    int system;
    std::string_view fn;
    std::array<Literal, 4> literals;
    // NaN here means that the call must give #NUM!.
    double want;
};

}  // namespace

// Expectations from Python's datetime and Gnumeric (tools/date_golden.py).
TEST(DateFamily, AgreesWithOutsideOracles) {
    static constexpr GoldenRow golden[] = {
#include "golden/date.inc"
    };
    for (const GoldenRow& r : golden) {
        std::vector<Arg> args;
        for (const Literal& l : r.literals)
            if (l.kind != Literal::Kind::None) args.push_back(l.arg());
        DateCtx ctx;
        ctx.system = r.system == 1900 ? DateSystem::D1900 : DateSystem::D1904;
        // The lookup is dereferenced unchecked, so golden rows may name only registered functions.
        const Value got = orlith_functions::call(*orlith_functions::lookup(r.fn), args, ctx);
        std::string call = std::string(r.fn) + "(";
        for (const Arg& a : args) call += show(a.value) + (&a == &args.back() ? ")" : ", ");
        if (std::isnan(r.want)) {
            EXPECT_EQ(show(got), "#NUM!") << call << " in " << r.system;
        } else {
            // An assertion, because as_number below needs a number; a failure here ends the whole
            // test.
            ASSERT_TRUE(got.is_number()) << call << " in " << r.system << " gave " << show(got);
            // The tolerance is absolute up to 1 and relative above it: for 45306 it is about
            // 4.5e-10.
            EXPECT_NEAR(got.as_number(), r.want, 1e-14 * std::max(1.0, std::fabs(r.want)))
                << call << " in " << r.system;
        }
    }
}
