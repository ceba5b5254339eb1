/*
 * Replays golden rows through the registered maths functions and compares the printed results, as
 * numbers within each row's tolerance or as text where an error is involved.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "golden_file.h"
#include "orlith_functions/registry.h"
#include "rows.h"

using namespace test;

// Expectations from Gnumeric and Python's decimal module (tools/maths_golden.py).
TEST(MathsGolden, AgreesWithAnOutsideCalculator) {
    const std::vector<golden::Row> rows = golden::read("golden/maths.jsonl");
    ASSERT_FALSE(rows.empty());
    for (const golden::Row& row : rows) {
        const std::string fn = row.text("fn");
        const std::vector<Value> args = row.values("args");
        const std::string want_text = row.text("want");
        const double tolerance = row.number("tolerance");  // relative; 0: the same number
        std::string call_text = fn + "(";
        // Spells out the call for failure messages, with a comma before each argument but the
        // first.
        for (std::size_t i = 0; i < args.size(); ++i) call_text += (i ? ", " : "") + show(args[i]);
        call_text += ") at " + row.where();
        const std::string got = call_written(fn, args);
        // An error on either side is compared as text; from_chars can't parse it and would leave
        // 0, which could pass for a wanted 0.
        if (want_text.starts_with('#') || got.starts_with('#')) {
            EXPECT_EQ(got, want_text) << call_text;
            continue;
        }
        double want = 0;
        std::from_chars(want_text.data(), want_text.data() + want_text.size(), want);
        double value = 0;
        std::from_chars(got.data(), got.data() + got.size(), value);
        // The tolerance scales with the wanted value.
        if (tolerance == 0) EXPECT_EQ(value, want) << call_text;
        else EXPECT_NEAR(value, want, tolerance * std::fabs(want)) << call_text;
    }
}
