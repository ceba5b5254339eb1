#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_functions/registry.h"
#include "rows.h"

using namespace test;

namespace {

Value N(double x) { return number(x); }
Value T(std::string_view s) { return txt(s); }
Value B(bool b) { return logical(b); }

}  // namespace

// Expectations from Gnumeric and Python's decimal module (tools/maths_golden.py).
TEST(MathsGolden, AgreesWithAnOutsideCalculator) {
    struct Row {
        std::string_view fn;
        std::vector<Value> args;
        std::string_view want;
        double tolerance;  // relative; 0: the same number
    };
    const Row rows[] = {
#include "golden/maths.inc"
    };
    for (const Row& r : rows) {
        std::string call_text = std::string(r.fn) + "(";
        for (std::size_t i = 0; i < r.args.size(); ++i) call_text += (i ? ", " : "") + show(r.args[i]);
        call_text += ")";
        const std::string got = call_written(r.fn, r.args);
        if (r.want.starts_with('#') || got.starts_with('#')) {
            EXPECT_EQ(got, r.want) << call_text;
            continue;
        }
        double want = 0;
        std::from_chars(r.want.data(), r.want.data() + r.want.size(), want);
        double value = 0;
        std::from_chars(got.data(), got.data() + got.size(), value);
        if (r.tolerance == 0) EXPECT_EQ(value, want) << call_text;
        else EXPECT_NEAR(value, want, r.tolerance * std::fabs(want)) << call_text;
    }
}
