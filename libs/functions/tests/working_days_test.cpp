/*
 * Tests the working-day functions under both date systems, 1900 and 1904. Fixed cases around
 * January 2024 are written as days of the month and turned into serials for the system at hand, so
 * one table serves both. A random test then compares networkdays_core and workday_core with plain
 * day-by-day walks. Results are compared in printed form, so an error shows up as its literal.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "orlith_functions/date.h"
#include "orlith_functions/registry.h"
#include "values.h"

using namespace test;
using namespace test::given;
using orlith_core::date::DateSystem;
using orlith_functions::date::WeekendMask;

namespace {

// The shared test context is fixed to the 1900 system, so these tests bring one whose system can
// be set and call the registry themselves.
struct DateCtx : orlith_functions::Ctx {
    DateSystem system = DateSystem::D1900;
    DateSystem date_system() override { return system; }
    double now_serial() override { return 0; }
    double random() override { return 0.5; }
};

constexpr DateSystem BOTH[] = {DateSystem::D1900, DateSystem::D1904};

// 15 to 19 January 2024 are Monday to Friday.
struct Week {
    DateSystem system;
    // The result is dereferenced unchecked, so day has to exist in January, 1 to 31.
    double on(int day) const { return *orlith_core::date::serial_from_ymd(system, 2024, 1, day); }
    Arg at(int day) const { return n(on(day)); }
    std::string is(int day) const { return show(on(day)); }
};

struct Case {
    std::string fn;
    std::vector<Arg> args;
    std::string want;
};

void check(DateSystem system, const std::vector<Case>& cases) {
    DateCtx ctx;
    ctx.system = system;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        // lookup is dereferenced directly, so each fn in a table must be a registered name.
        EXPECT_EQ(show(orlith_functions::call(*orlith_functions::lookup(c.fn), c.args, ctx)), c.want)
            << c.fn << ", case " << i << ", system " << (system == DateSystem::D1900 ? 1900 : 1904);
    }
}

}  // namespace

// Both ends count, so Monday to Friday is 5, and a reversed range gives the negative count. A
// holiday listed twice is taken off once, and one on a Saturday changes nothing. In the INTL form
// 11 leaves six working days in a week. A bad weekend argument is reported before an error in the
// dates, as the last case shows.
TEST(WorkingDays, Networkdays) {
    for (DateSystem system : BOTH) {
        const Week w{system};
        // The 15th, 17th, 19th and 20th; the last is the Saturday that tests weekends.
        const Arg mon = w.at(15), wed = w.at(17), fri = w.at(19), sat = w.at(20);
        check(system, {
            {"NETWORKDAYS", {mon, fri}, "5"},
            {"NETWORKDAYS", {fri, mon}, "-5"},
            {"NETWORKDAYS", {sat, sat}, "0"},
            {"NETWORKDAYS", {mon, mon}, "1"},
            {"NETWORKDAYS", {mon, w.at(28)}, "10"},
            {"NETWORKDAYS", {mon, fri, written(row({number(w.on(17)), number(w.on(17))}))}, "4"},
            {"NETWORKDAYS", {mon, fri, from_cells(col({blank(), number(w.on(17)), blank()}))}, "4"},
            {"NETWORKDAYS", {mon, fri, sat}, "5"},
            {"NETWORKDAYS", {mon, fri, s("2024-01-17")}, "4"},
            {"NETWORKDAYS", {mon, fri, written(row({txt(" 1/17/2024 "), logical(true)}))}, "4"},
            {"NETWORKDAYS", {mon, fri, written(row({number(1), err(CellError::NA)}))}, "#N/A"},
            {"NETWORKDAYS", {mon, fri, s("soon")}, "#VALUE!"},
            {"NETWORKDAYS", {mon, fri, n(-1)}, "#NUM!"},
            {"NETWORKDAYS", {mon, n(2958466)}, "#NUM!"},
            {"NETWORKDAYS", {e(CellError::Ref), n(-1)}, "#REF!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), n(11)}, "6"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), s("0000000")}, "7"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), s("0000011")}, "5"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), s("1111111")}, "#VALUE!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), n(8)}, "#NUM!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), n(0)}, "#NUM!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), s("1")}, "#VALUE!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), s("0000012")}, "#VALUE!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), written(blank())}, "5"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), from_cells(blank())}, "#NUM!"},
            {"NETWORKDAYS.INTL", {mon, w.at(21), n(7), wed}, "4"},
            {"NETWORKDAYS.INTL", {e(CellError::Div0), mon, s("x")}, "#VALUE!"},
        });
    }
}

// The start day is not counted, so one day from Friday or from Saturday is Monday the 22nd, while
// zero days from a Saturday stays on it. Fractions are cut, so -5.9 goes back five days, from the
// 15th to the 8th. Holidays need not be sorted: with the 23rd and 22nd off, Friday plus one is the
// 24th. Stepping out of the date range at either end is #NUM!.
TEST(WorkingDays, Workday) {
    for (DateSystem system : BOTH) {
        const Week w{system};
        const Arg mon = w.at(15), thu = w.at(18), fri = w.at(19), sat = w.at(20);
        check(system, {
            {"WORKDAY", {fri, n(1)}, w.is(22)},
            {"WORKDAY", {sat, n(1)}, w.is(22)},
            {"WORKDAY", {sat, n(0)}, w.is(20)},
            {"WORKDAY", {mon, n(-1)}, w.is(12)},
            {"WORKDAY", {mon, n(10)}, w.is(29)},
            {"WORKDAY", {mon, n(-5.9)}, w.is(8)},
            {"WORKDAY", {fri, n(1), w.at(22)}, w.is(23)},
            {"WORKDAY", {fri, n(1), written(row({number(w.on(23)), number(w.on(22))}))}, w.is(24)},
            {"WORKDAY", {mon, n(-1), w.at(12)}, w.is(11)},
            {"WORKDAY", {mon, n(-1), s("2024-01-12")}, w.is(11)},
            {"WORKDAY", {fri, n(1), mon}, w.is(22)},
            {"WORKDAY.INTL", {thu, n(1), n(7)}, w.is(21)},
            {"WORKDAY.INTL", {thu, n(1), s("1111111")}, "#VALUE!"},
            {"WORKDAY", {mon, n(10'000'001)}, "#NUM!"},
            {"WORKDAY", {n(2958465), n(1)}, "#NUM!"},
            {"WORKDAY", {n(3), n(-10)}, "#NUM!"},
            {"WORKDAY", {mon, s("two")}, "#VALUE!"},
        });
    }
}

namespace {

// A true flag in the mask is a day off, and index 0 is Sunday. Monday 15 January 2024 has serial
// 45306 in the 1900 system, and 45312 % 7 is 1. The second + 7 and % 7 are there because the
// remainder of a negative number is negative in C++.
bool works(const WeekendMask& mask, DateSystem system, std::int64_t day) {
    // The same date is 1,462 lower in the 1904 system; together with this 1 the shift is 1,463 =
    // 209 * 7, so the weekday index stays the same.
    const std::int64_t k = system == DateSystem::D1904 ? 1 : 0;
    return !mask[static_cast<std::size_t>(((day + 6 - k) % 7 + 7) % 7)];
}

// Walks from the earlier to the later date with both ends included, and puts the sign back at the
// end when b comes before a.
std::int64_t naive_networkdays(const WeekendMask& mask, DateSystem system, std::int64_t a, std::int64_t b,
                               const std::set<std::int64_t>& off) {
    std::int64_t count = 0;
    for (std::int64_t d = std::min(a, b); d <= std::max(a, b); ++d) {
        if (works(mask, system, d) && !off.count(d)) ++count;
    }
    return b < a ? -count : count;
}

// Moves first and tests afterwards, so the start is never counted and zero days returns it
// unchanged, even on a weekend. Some weekday must be free in the mask, or the loop would not end.
std::int64_t naive_workday(const WeekendMask& mask, DateSystem system, std::int64_t t, std::int64_t days,
                           const std::set<std::int64_t>& off) {
    const std::int64_t u = days < 0 ? -1 : 1;
    for (std::int64_t left = days * u; left > 0;) {
        t += u;
        if (works(mask, system, t) && !off.count(t)) --left;
    }
    return t;
}

}  // namespace

// The cores skip whole weeks and count holidays by binary search; walking day by
// day must agree on any weekend, holiday set and span.
TEST(WorkingDays, CoresAgreeWithADayByDayWalk) {
    std::mt19937 rng(20240115);
    std::uniform_int_distribution<int> bit(0, 1);
    std::uniform_int_distribution<std::int64_t> base(1000, 60000), offset(-60, 60), span(-400, 400), count(0, 30);
    for (DateSystem system : BOTH) {
        DateCtx ctx;
        ctx.system = system;
        for (int trial = 0; trial < 400; ++trial) {
            WeekendMask mask{};
            // Draws again when all seven days are off, since stepping to a working day would then
            // never finish.
            do {
                for (bool& flag : mask) flag = bit(rng) == 1;
            } while (std::all_of(mask.begin(), mask.end(), [](bool f) { return f; }));
            const std::int64_t start = base(rng), other = start + span(rng);
            std::set<std::int64_t> off;
            std::vector<Value> listed;
            for (std::int64_t i = count(rng); i > 0; --i) {
                // Holidays lie up to 60, 120 or 180 days either side of the start, depending on
                // the trial. Repeats are possible: the set drops them but the list passed to the
                // cores keeps them, unsorted, so the cores must count each date once.
                const std::int64_t h = start + offset(rng) * (trial % 3 + 1);
                off.insert(h);
                listed.push_back(number(static_cast<double>(h)));
            }
            const Arg list = written(arr(listed.size(), 1, listed));
            const std::int64_t steps = span(rng);
            const std::vector<Arg> between = {n(static_cast<double>(start)), n(static_cast<double>(other))};
            const std::vector<Arg> stepping = {n(static_cast<double>(start)), n(static_cast<double>(steps))};
            // A null pointer stands for no holiday argument and replaces an array of zero rows.
            const Arg* holidays = listed.empty() ? nullptr : &list;
            ASSERT_EQ(show(orlith_functions::date::networkdays_core(between, ctx, mask, holidays)),
                      show(naive_networkdays(mask, system, start, other, off)))
                << "trial " << trial;
            ASSERT_EQ(show(orlith_functions::date::workday_core(stepping, ctx, mask, holidays)),
                      show(naive_workday(mask, system, start, steps, off)))
                << "trial " << trial;
        }
    }
}
