/*
 * Follows worksheet arguments on their way to an evenly spaced series. prepare pairs values with
 * timeline points, sorts them, merges repeats, finds the axis and fills the gaps, guided by the
 * settings that options reads from its own arguments. The axis is either numeric, with a fixed
 * step, or monthly, and Timeline adds the index of the last point so that after_last can walk
 * beyond it and position can map a serial back to an index. Most tests are tables in which the
 * expected text is either a printed result or an error literal.
 */
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orlith_core/date.h"
#include "orlith_functions/ets/series.h"
#include "orlith_functions/ets/timeline.h"
#include "values.h"

namespace {

using namespace test;
using orlith_core::date::DateSystem;
using orlith_core::date::serial_from_ymd;
using orlith_functions::ets::Aggregation;
using orlith_functions::ets::Axis;
using orlith_functions::ets::Options;
using orlith_functions::ets::Timeline;

Value nums(std::vector<double> xs) {
    std::vector<Value> out;
    for (double x : xs) out.push_back(number(x));
    return given::col(std::move(out));
}

// The date has to exist in the chosen system. In the 1900 system that includes 29 February 1900,
// which the month end cases below rely on.
double ymd(int y, int m, int d, DateSystem s = DateSystem::D1900) { return serial_from_ymd(s, y, m, d).value(); }

// Starts from the default options, so a case only states what it changes and the seasonality keeps
// its default.
Options with(Aggregation rule, bool complete = true) {
    Options o;
    o.aggregation = rule;
    o.complete = complete;
    return o;
}

struct PrepareCase {
    std::string name;
    Value values;
    Value timeline;
    Options options;
    std::string want;  // the series, or the error
};

TEST(EtsPrepare, RegularSeriesFromPoints) {
    // A blank cell. Beside a timeline point it marks a gap, beside another blank the pair is
    // dropped, and as a timeline point beside a value it is an error.
    const Value _ = blank();
    // The smallest distance sets the step and the others must be multiples of it: 0, 0.5, 1.5
    // gives four steps of 0.5 with one filled in as 2.5, while 0, 1, 2.5 has no axis. Points 1, 2,
    // 4 leave 1 of 4 steps empty and pass, but 1, 2, 5 leave 2 of 5 empty and fail. Repeats are
    // merged before gaps are filled, and a count of nothing is a real 0, not a gap to interpolate.
    const std::vector<PrepareCase> cases = {
        {"sorted", nums({10, 20, 30, 40}), nums({1, 2, 3, 4}), {}, "[10 20 30 40]"},
        {"unsorted", nums({40, 10, 30, 20}), nums({4, 1, 3, 2}), {}, "[10 20 30 40]"},
        {"row beside column", nums({10, 20, 30}), given::row({number(1), number(2), number(3)}), {}, "[10 20 30]"},
        {"repeats averaged", nums({10, 30, 20, 30}), nums({1, 1, 2, 3}), {}, "[20 20 30]"},
        {"repeats summed", nums({10, 30, 20, 30}), nums({1, 1, 2, 3}), with(Aggregation::Sum), "[40 20 30]"},
        {"repeats counted", nums({10, 30, 20, 30}), nums({1, 1, 2, 3}), with(Aggregation::Count), "[2 1 1]"},
        {"median, odd", nums({5, 1, 9, 2, 3}), nums({1, 1, 1, 2, 3}), with(Aggregation::Median), "[5 2 3]"},
        {"median, even", nums({4, 1, 2, 3}), nums({1, 1, 2, 3}), with(Aggregation::Median), "[2.5 2 3]"},
        {"count of a step without values", given::col({_, number(2), number(3), number(4)}), nums({1, 2, 3, 3}),
         with(Aggregation::Count), "[0 1 2]"},
        {"gap interpolated", nums({1, 2, 4}), nums({1, 2, 4}), {}, "[1 2 3 4]"},
        {"gap zeroed", nums({1, 2, 4}), nums({1, 2, 4}), with(Aggregation::Average, false), "[1 2 0 4]"},
        {"blank value marks a gap", given::col({number(1), _, number(3), number(4)}), nums({1, 2, 3, 4}), {},
         "[1 2 3 4]"},
        {"blank beside blank ignored", given::col({number(10), _, number(20)}), given::col({number(1), _, number(2)}),
         {}, "[10 20]"},
        {"half steps", nums({1, 2, 3}), nums({0, 0.5, 1.5}), {}, "[1 2 2.5 3]"},
        {"40 % missing", nums({1, 2, 5}), nums({1, 2, 5}), {}, "#NUM!"},
        {"no axis", nums({1, 2, 3}), nums({0, 1, 2.5}), {}, "#NUM!"},
        {"one distinct point", nums({1, 2}), nums({3, 3}), {}, "#NUM!"},
        {"one point", nums({1}), nums({3}), {}, "#NUM!"},
        {"counts differ", nums({1, 2, 3}), nums({1, 2, 3, 4}), {}, "#N/A"},
        {"text value", given::col({number(1), txt("x"), number(3)}), nums({1, 2, 3}), {}, "#VALUE!"},
        {"boolean point", nums({1, 2, 3}), given::col({number(1), logical(true), number(3)}), {}, "#VALUE!"},
        {"value beside a blank point", nums({1, 2, 3}), given::col({number(1), _, number(3)}), {}, "#VALUE!"},
        {"point error first", given::col({number(1), err(CellError::Div0)}),
         given::col({number(1), err(CellError::Ref)}), {}, "#REF!"},
        {"value error", given::col({number(1), err(CellError::Div0)}), nums({1, 2}), {}, "#DIV/0!"},
        {"no values at all", given::col({_, _, _}), nums({1, 2, 3}), {}, "#NUM!"},
    };
    Ctx ctx;
    for (const PrepareCase& c : cases) {
        const std::vector<Arg> args = {from_cells(c.values), from_cells(c.timeline)};
        // The 0 and 1 are the positions of the values and the timeline within args.
        const auto got = orlith_functions::ets::prepare(args, ctx, 0, 1, c.options);
        EXPECT_EQ(got ? show(got.value().values) : std::string(got.error().literal()), c.want) << c.name;
    }
}

TEST(EtsPrepare, LimitsAndPositions) {
    Ctx ctx;
    // Only one argument is passed although the timeline is looked up at position 1, and that must
    // end in an error value and not in a read past the end.
    const std::vector<Arg> one = {from_cells(nums({1, 2}))};
    EXPECT_EQ(orlith_functions::ets::prepare(one, ctx, 0, 1, {}).error(), CellError::Value);

    // One point over the limit, on an otherwise regular timeline 0, 1, 2 and so on, so nothing but
    // the count can cause the error.
    std::vector<double> many(orlith_functions::ets::MAX_POINTS + 1);
    for (std::size_t i = 0; i < many.size(); ++i) many[i] = static_cast<double>(i);
    const std::vector<Arg> big = {from_cells(nums(many)), from_cells(nums(many))};
    EXPECT_EQ(orlith_functions::ets::prepare(big, ctx, 0, 1, {}).error(), CellError::Num);

    const std::vector<Arg> args = {from_cells(nums({10, 20, 30, 40})), from_cells(nums({1, 2, 3, 4}))};
    const auto p = orlith_functions::ets::prepare(args, ctx, 0, 1, {});
    ASSERT_TRUE(p);
    EXPECT_EQ(p.value().axis.kind, Axis::Kind::Numeric);
    EXPECT_EQ(p.value().axis.start, 1);
    EXPECT_EQ(p.value().axis.step, 1);
    EXPECT_EQ(p.value().values.size(), 4u);
}

struct OptionCase {
    std::string name;
    std::vector<Arg> args;  // seasonality, completion, aggregation
    std::string want;       // "season completion aggregation" or the error
};

TEST(EtsOptions, ReadInOrder) {
    const auto n = [](double x) { return written(number(x)); };
    // A written blank stands for an omitted argument and takes the default, while a reference to a
    // blank cell reads as the number 0. The two look alike on the sheet but give "-1 1 0" and "0 0
    // 0".
    const Arg ref_blank = from_cells(blank());
    const Arg omitted = written(blank());
    // Numbers are cut to whole ones first, so a seasonality of 1.9 becomes 1, which asks for
    // automatic detection and is stored as -1. Seasonality runs up to 8760. Aggregation is written
    // from 1 but stored from 0, so 7 becomes 6, and both 0 and 1 end up as 0, the average.
    // Arguments are read from left to right, so the #N/A of the first hides the bad completion 5
    // behind it.
    const std::vector<OptionCase> cases = {
        {"defaults", {}, "-1 1 0"},
        {"written blanks are omitted", {omitted, omitted, omitted}, "-1 1 0"},
        {"blank cells read as 0", {ref_blank, ref_blank, ref_blank}, "0 0 0"},
        {"1.9 is automatic", {n(1.9)}, "-1 1 0"},
        {"fixed season", {n(8760), n(0), n(7)}, "8760 0 6"},
        {"aggregation 1 is average", {n(0), n(1), n(1)}, "0 1 0"},
        {"season too long", {n(8761)}, "#NUM!"},
        {"negative season", {n(-2)}, "#NUM!"},
        {"completion 2", {n(1), n(2)}, "#NUM!"},
        {"aggregation 8", {n(1), n(1), n(8)}, "#NUM!"},
        {"aggregation -1", {n(1), n(1), n(-1)}, "#NUM!"},
        {"text", {n(1), written(txt("x"))}, "#VALUE!"},
        {"first error wins", {written(err(CellError::NA)), n(5)}, "#N/A"},
    };
    for (const OptionCase& c : cases) {
        // 0, 1 and 2 are the positions of seasonality, completion and aggregation in args.
        // Positions past the end of args count as omitted.
        const auto got = orlith_functions::ets::options(c.args, true, 0, 1, 2);
        std::string text = got ? "" : std::string(got.error().literal());
        if (got) {
            const Options& o = got.value();
            text = std::to_string(o.seasonality) + " " + std::to_string(o.complete ? 1 : 0) + " " +
                   std::to_string(static_cast<int>(o.aggregation));
        }
        EXPECT_EQ(text, c.want) << c.name;
    }
    // With the flag off the seasonality is not read at all: 9999 is above the limit, yet the
    // result is the automatic -1 and no error.
    const std::vector<Arg> ignored = {written(number(9999))};
    EXPECT_EQ(orlith_functions::ets::options(ignored, false, 0, 1, 2).value().seasonality, -1);
}

TEST(EtsAxis, MonthlyAxes) {
    const auto axis = [](std::vector<double> points) {
        return orlith_functions::ets::detect_axis(points, DateSystem::D1900);
    };
    // The gaps are 59 and 61 days, uneven as numbers but two months each. The day of the month is
    // the same in all points, so same_day is set even though 31 is also the end of these months.
    const auto same = axis({ymd(2023, 1, 31), ymd(2023, 3, 31), ymd(2023, 5, 31)});
    ASSERT_TRUE(same);
    EXPECT_EQ(same.value().kind, Axis::Kind::Monthly);
    EXPECT_TRUE(same.value().same_day);
    EXPECT_EQ(same.value().day, 31u);
    EXPECT_EQ(same.value().months, 2u);

    // The days differ, 31, 28 and 31, but each is the last of its month, so the axis follows month
    // ends. The index 2 given to Timeline below is March, counted from 0, and one step on is 30
    // April.
    const auto ends = axis({ymd(2023, 1, 31), ymd(2023, 2, 28), ymd(2023, 3, 31)});
    ASSERT_TRUE(ends);
    EXPECT_FALSE(ends.value().same_day);
    EXPECT_EQ(ends.value().months, 1u);
    EXPECT_EQ(Timeline({ends.value(), 2}).after_last(1), ymd(2023, 4, 30));

    // Mixed days, fractions and serials no date has are not monthly.
    EXPECT_FALSE(axis({ymd(2023, 1, 5), ymd(2023, 2, 6), ymd(2023, 4, 5)}));
    EXPECT_FALSE(axis({ymd(2023, 1, 31) + 0.5, ymd(2023, 3, 31), ymd(2023, 5, 31)}));
    EXPECT_FALSE(axis({0, 1, 2.5}));
    EXPECT_FALSE(axis({1}));

    // February 1900 has 29 days on this axis in the 1900 system.
    const auto feb1900 = axis({ymd(1900, 1, 31), ymd(1900, 2, 29), ymd(1900, 3, 31)});
    ASSERT_TRUE(feb1900);
    EXPECT_FALSE(feb1900.value().same_day);
}

TEST(EtsTimeline, Detect) {
    const auto detect = [](std::vector<double> points) { return Timeline::detect(points, DateSystem::D1900); };
    // Input may be unsorted and hold repeats. last is the index of the final point counted from
    // start, (3 - 1) / 1 = 2, and not a serial.
    const auto numeric = detect({3, 1, 2, 2});
    ASSERT_TRUE(numeric);
    EXPECT_EQ(numeric->axis.start, 1);
    EXPECT_EQ(numeric->axis.step, 1);
    EXPECT_EQ(numeric->last, 2);

    // Two points are always evenly spaced; a third makes the axis monthly.
    const auto jul = detect({ymd(2023, 7, 31), ymd(2023, 8, 31), ymd(2023, 10, 31)});
    ASSERT_TRUE(jul);
    EXPECT_EQ(jul->axis.kind, Axis::Kind::Monthly);
    EXPECT_EQ(jul->after_last(1), ymd(2023, 11, 30));  // a 30-day month ends the 31st
    EXPECT_EQ(jul->after_last(2), ymd(2023, 12, 31));

    // No points, points that are not finite and points without two distinct values all give an
    // empty result.
    EXPECT_FALSE(detect({}));
    EXPECT_FALSE(detect({1, 2, std::numeric_limits<double>::infinity()}));
    EXPECT_FALSE(detect({1, std::nan("")}));
    EXPECT_FALSE(detect({5, 5}));
    EXPECT_FALSE(detect({1, 2, 5}));  // 2 of 5 steps empty
    EXPECT_TRUE(detect({1, 2, 4}));
}

TEST(EtsTimeline, AfterLastOverflowsToNothing) {
    Axis numeric;
    numeric.step = 1e300;
    // The sum of the two counts is about 4.3e9 steps, and times 1e300 that is 4.3e309, beyond the
    // largest double. The answer must be empty, not infinity.
    EXPECT_FALSE(Timeline({numeric, 199'999}).after_last(UINT32_MAX));
    // last is already the largest signed 64-bit number, so one more step has no index.
    Timeline far{numeric, INT64_MAX};
    EXPECT_FALSE(far.after_last(1));

    Axis monthly;
    monthly.kind = Axis::Kind::Monthly;
    // Months are counted as year times 12, which lets month steps be plain integer additions.
    monthly.start_month = 1900 * 12;
    // The step times the index must not wrap around in unsigned arithmetic and come back as a
    // valid month.
    monthly.months = UINT64_MAX;
    EXPECT_FALSE(Timeline({monthly, 1}).after_last(1));
    monthly.months = 1;
    EXPECT_FALSE(Timeline({monthly, 0}).after_last(UINT32_MAX));  // past the year 9999
    // A start in 1899 lies before the first date of the 1900 system, so even zero steps from it
    // have no serial.
    monthly.start_month = 1899 * 12;
    EXPECT_FALSE(Timeline({monthly, 0}).after_last(0));
}

// Walking k steps past the last point and placing the result back gives last + k.
TEST(EtsTimeline, AfterLastRoundTripsThroughPosition) {
    struct Case {
        std::string name;
        std::vector<double> points;
        DateSystem system;
    };
    const auto d1904 = [](int y, int m, int d) { return ymd(y, m, d, DateSystem::D1904); };
    // The points skip steps in places, so last is not simply the number of points less one: 1.5,
    // 1.75, 2.25 has step 0.25 and last 3. From 30 December 2019 two steps lead to February, which
    // has no 30th, and position still has to return a whole index for the shortened date.
    const std::vector<Case> cases = {
        {"numeric", {1.5, 1.75, 2.25}, DateSystem::D1900},
        {"same day on the 31st", {ymd(2023, 7, 31), ymd(2023, 8, 31), ymd(2023, 10, 31)}, DateSystem::D1900},
        {"same day on the 30th", {ymd(2019, 10, 30), ymd(2019, 11, 30), ymd(2019, 12, 30)}, DateSystem::D1900},
        {"month ends by quarter", {ymd(2020, 2, 29), ymd(2020, 5, 31), ymd(2020, 11, 30)}, DateSystem::D1900},
        {"month ends in 1904", {d1904(1904, 1, 31), d1904(1904, 2, 29), d1904(1904, 3, 31)}, DateSystem::D1904},
        {"month ends from 1900", {ymd(1900, 1, 31), ymd(1900, 2, 29), ymd(1900, 3, 31)}, DateSystem::D1900},
    };
    for (const Case& c : cases) {
        const auto timeline = Timeline::detect(c.points, c.system);
        ASSERT_TRUE(timeline) << c.name;
        // Only the first case may come out numeric. If a month case were taken as numeric, the
        // round trip below could still succeed and hide it.
        EXPECT_EQ(timeline->axis.kind == Axis::Kind::Numeric, c.name == "numeric") << c.name;
        // 0 must give back the last point itself, 11 to 13 cross the same month a year on, and
        // 1000 quarters reach 250 years ahead, through many leap years.
        for (std::uint32_t k : {0u, 1u, 2u, 3u, 11u, 12u, 13u, 47u, 100u, 1000u}) {
            const std::optional<double> x = timeline->after_last(k);
            ASSERT_TRUE(x) << c.name << " k=" << k;
            const std::optional<double> at = timeline->axis.position(*x);
            ASSERT_TRUE(at) << c.name << " k=" << k;
            EXPECT_NEAR(*at, static_cast<double>(timeline->last + k), 1e-9) << c.name << " k=" << k;
        }
    }
}

TEST(EtsInterpolate, FillsBetweenAndBeyond) {
    // An empty optional stands for a step without a value.
    const std::optional<double> _;
    // From 2 to 8 there are three steps of 2 each, so the holes become 4 and 6. Beyond the known
    // values the nearest one is repeated, and with none known at all the result is zeros.
    EXPECT_EQ(show(orlith_functions::ets::interpolate(std::vector<std::optional<double>>{_, 2.0, _, _, 8.0, _})),
              "[2 2 4 6 8 8]");
    EXPECT_EQ(show(orlith_functions::ets::interpolate(std::vector<std::optional<double>>{_, _})), "[0 0]");
}

}  // namespace
