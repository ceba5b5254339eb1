/*
 * Replays a golden text file of date series, one case per line, skipping blank lines and lines
 * that start with #. Each line supplies a date system, start date, unit, step, count and expected
 * serial; the start goes into A1 of a new workbook, the series fills down column A, and its last
 * cell must equal the expected serial.
 */
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "orlith_core/date.h"
#include "orlith_engine/cmd/fill/series.h"
#include "orlith_model/sheet/workbook.h"

namespace {

using orlith_core::date::DateSystem;

// Month, year and weekday steps against Python's dateutil (tools/fill_dates_golden.py).
TEST(FillDatesGolden, SeriesStepsMatchTheCalendar) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/fill_dates.txt");
    ASSERT_TRUE(in) << "golden/fill_dates.txt is missing";
    std::string line;
    int cases = 0;
    for (int number = 1; std::getline(in, line); ++number) {
        if (line.empty() || line.front() == '#') continue;
        std::istringstream fields(line);
        int system = 0;
        int y = 0;
        int m = 0;
        int d = 0;
        char dash = 0;
        std::string unit;
        double step = 0;
        std::uint32_t k = 0;
        double expected = 0;
        // The date is read as number, dash, number, dash, number, so 2024-01-31 gives 2024, 1 and
        // 31.
        fields >> system >> y >> dash >> m >> dash >> d >> unit >> step >> k >> expected;
        ASSERT_TRUE(fields) << "line " << number << " does not read: " << line;

        const DateSystem ds = system == 1904 ? DateSystem::D1904 : DateSystem::D1900;
        auto wb = orlith_model::workbook::Workbook::make();
        wb.date_system = ds;
        const double start = *orlith_core::date::serial_from_ymd(ds, y, m, d);
        wb.sheet_mut(0)->set_value(0, 0, orlith_core::value::Value::number(start));
        orlith_engine::cmd::Ctx ctx{std::move(wb), {}, {}, {}};
        // Rows run from 0 to k, so the cell at row k lies exactly k steps after the start.
        const orlith_core::addr::RangeRef lane{{0, 0}, {k, 0}};
        ASSERT_TRUE(orlith_engine::fill::series(ctx, 0, lane, false, "date", step, std::nullopt, unit)) << line;
        const auto got = ctx.wb.sheet(0)->value(k, 0);
        ASSERT_TRUE(got.is_number()) << line;
        EXPECT_EQ(got.as_number(), expected) << "line " << number << ": " << line;
        ++cases;
    }
    // Keeps the test from passing on an empty or shortened golden file, where the loop would
    // compare little or nothing.
    EXPECT_GT(cases, 250);
}

}  // namespace
