/*
 * Runs the series fill on small sheets and compares the cells afterwards as one line of text. Each
 * case lists the starting cells and the arguments; run puts the cells into a new workbook, moves
 * it into a context, calls the fill on the first sheet, and returns either the error message or
 * the cells of the range to read.
 */
#include <charconv>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "fill_fixture.h"
#include "orlith_engine/cmd/fill/series.h"

namespace {

using orlith_engine::cmd::Ctx;
using orlith_engine::testing::put;
using orlith_engine::testing::range;
using orlith_engine::testing::shown;
using orlith_engine::testing::ymd;
using orlith_model::workbook::Workbook;

// The time is a fraction of a day, so 0.5 is noon. Digits are printed as shown prints them, which
// lets the same text serve as input and as expected output.
std::string day(int y, int m, int d, double time = 0) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, ymd(y, m, d) + time).ptr);
}

struct Case {
    std::vector<std::pair<std::string, std::string>> cells;
    std::string range;
    bool rows;
    std::string type;
    double step;
    // Without a stop value the series runs to the end of the lane.
    std::optional<double> stop;
    std::string unit;
    std::string read;
    std::string expected;
};

std::string run(const Case& c) {
    Workbook wb = Workbook::make();
    for (const auto& [a1, text] : c.cells) put(*wb.sheet_mut(0), a1, text);
    // The workbook is moved here, so cells must be put before this and read back through the
    // context.
    Ctx ctx{std::move(wb), {}, {}, {}};
    auto done = orlith_engine::fill::series(ctx, 0, range(c.range), c.rows, c.type, c.step, c.stop, c.unit);
    if (!done) return "error: " + done.error().message();
    return shown(*ctx.wb.sheet(0), c.read);
}

TEST(FillSeries, StepsEachLaneFromItsFirstNumber) {
    const std::string fri = day(2024, 3, 1);  // a Friday
    // Growth from 1 by 2 with stop 10 ends at 8, since 16 is past it, and cells beyond the stop
    // keep their content. Month steps count from the first date: January 31 gives February 29,
    // then March 31 again. Two weekdays after Friday, March 8 is Tuesday, March 12.
    const Case cases[] = {
        {{{"A1", "1"}}, "A1:A5", false, "linear", 2, {}, "day", "A1:A5", "1|3|5|7|9"},
        {{{"A1", "1"}, {"A4", "x"}}, "A1:A5", false, "linear", 2, 6, "day", "A1:A5", "1|3|5|x|"},
        {{{"A1", "10"}}, "A1:A5", false, "linear", -3, 2, "day", "A1:A5", "10|7|4||"},
        {{{"A1", "2"}}, "A1:A4", false, "growth", 3, {}, "day", "A1:A4", "2|6|18|54"},
        {{{"A1", "1"}}, "A1:A6", false, "growth", 2, 10, "day", "A1:A6", "1|2|4|8||"},
        {{{"A1", "1"}}, "A1:A3", false, "Linear", 2, {}, "day", "A1:A3", "1|3|5"},
        {{{"A1", "1"}}, "A1:A3", false, "autofill", 2, {}, "day", "A1:A3", "1|3|5"},
        {{{"A1", "5"}}, "A1:D1", true, "linear", 1, {}, "day", "A1:D1", "5|6|7|8"},
        {{{"A1", "x"}, {"B1", "1"}}, "A1:B3", false, "linear", 1, {}, "day", "A1:B3", "x|1||2||3"},
        {{{"A1", "1"}}, "A1", false, "linear", 1, {}, "day", "A1", "1"},
        {{{"A1", "0.1"}}, "A1:A4", false, "linear", 0.2, {}, "day", "A1:A4", "0.1|0.3|0.5|0.7"},
        {{{"A1", "1e308"}}, "A1:A2", false, "growth", 10, {}, "day", "A2", "#NUM!"},
        {{{"A1", fri}}, "A1:A4", false, "date", 1, {}, "weekday", "A2:A4",
         day(2024, 3, 4) + "|" + day(2024, 3, 5) + "|" + day(2024, 3, 6)},
        {{{"A1", day(2024, 3, 2)}}, "A1:A2", false, "date", 1, {}, "weekday", "A2", day(2024, 3, 4)},
        {{{"A1", day(2024, 3, 4)}}, "A1:A4", false, "date", 2, {}, "weekday", "A2:A4",
         day(2024, 3, 6) + "|" + day(2024, 3, 8) + "|" + day(2024, 3, 12)},
        {{{"A1", day(2024, 3, 4, 0.5)}}, "A1:A2", false, "date", -1, {}, "weekday", "A2", day(2024, 3, 1, 0.5)},
        {{{"A1", fri}}, "A1:A3", false, "date", 0, {}, "weekday", "A1:A3", fri + "|" + fri + "|" + fri},
        {{{"A1", day(2024, 1, 31)}}, "A1:A4", false, "date", 1, {}, "month", "A2:A4",
         day(2024, 2, 29) + "|" + day(2024, 3, 31) + "|" + day(2024, 4, 30)},
        {{{"A1", day(2024, 2, 29)}}, "A1:A5", false, "date", 1, {}, "year", "A2:A5",
         day(2025, 2, 28) + "|" + day(2026, 2, 28) + "|" + day(2027, 2, 28) + "|" + day(2028, 2, 29)},
        {{{"A1", day(9999, 11, 15)}}, "A1:A3", false, "date", 1, {}, "month", "A2:A3",
         day(9999, 12, 15) + "|" + day(9999, 12, 15)},
        {{{"A1", "-5"}}, "A1:A3", false, "date", 1, {}, "month", "A2:A3", "-4|-3"},
        {{{"A1", day(2024, 1, 1, 0.5)}}, "A1:A3", false, "date", 0.5, {}, "day", "A2:A3",
         day(2024, 1, 2) + "|" + day(2024, 1, 2, 0.5)},
        {{{"A1", day(2024, 1, 1)}}, "A1:A2", false, "date", 1, {}, "hour", "A2", day(2024, 1, 2)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c), c.expected) << c.range << " " << c.type << " " << c.unit << " step " << c.step;
    }
}

TEST(FillSeries, WeekdaysPastTheDateRangeFail) {
    // December 31, 9999 is a Friday, so A2 still fits but A3 would need the Monday after it. A
    // month series instead repeats its last valid date.
    const Case past{{{"A1", day(9999, 12, 30)}}, "A1:A3", false, "date", 1, {}, "weekday", "A1", ""};
    EXPECT_EQ(run(past), "error: The weekday series runs past the supported date range.");
}

TEST(FillSeries, SheetPastTheWorkbookChangesNothing) {
    Ctx ctx{Workbook::make(), {}, {}, {}};
    // A sheet index past the end counts as success, not as an error.
    EXPECT_TRUE(orlith_engine::fill::series(ctx, 2, range("A1:A5"), false, "linear", 1, {}, "day"));
    EXPECT_TRUE(ctx.changed.empty());
}

}  // namespace
