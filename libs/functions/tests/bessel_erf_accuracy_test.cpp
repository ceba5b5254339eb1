#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "values.h"

using namespace test;
using namespace test::given;

namespace {

struct Bound {
    double tolerance;
    bool relative;
    // Rows whose true magnitude is at most this are not held to the bound.
    double floor;
};

// J by a trapezoid sum cannot be relatively accurate where it is tiny, and Y is
// only held to its bound away from its zeros.
const std::map<std::string, Bound> BOUNDS = {
    {"BESSELJ", {1e-14, false, 0}}, {"BESSELY", {1e-12, true, 1e-3}}, {"BESSELI", {1e-12, true, 0}},
    {"BESSELK", {1e-12, true, 0}},  {"ERF", {1e-14, true, 0}},        {"ERFC", {1e-12, true, 0}},
};

}  // namespace

// The reference is mpmath at 40 digits (tools/bessel_accuracy.py).
TEST(BesselErfAccuracy, AgainstTheFortyDigitReference) {
    std::ifstream in(ORLITH_TESTS_DIR "/golden/bessel_erf.csv");
    ASSERT_TRUE(in) << "golden/bessel_erf.csv";
    std::map<std::string, std::pair<double, std::string>> worst;
    std::string line;
    std::size_t count = 0;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#' || line.starts_with("fn,")) continue;
        std::stringstream fields(line);
        std::string fn, x, n, want_text;
        std::getline(fields, fn, ',');
        std::getline(fields, x, ',');
        std::getline(fields, n, ',');
        std::getline(fields, want_text, ',');
        const auto bound = BOUNDS.find(fn);
        ASSERT_NE(bound, BOUNDS.end()) << line;
        const double want = std::strtod(want_text.c_str(), nullptr);
        if (std::fabs(want) <= bound->second.floor) continue;
        std::vector<Arg> args = {given::n(std::strtod(x.c_str(), nullptr))};
        if (fn.starts_with("BESSEL")) args.push_back(given::n(std::strtod(n.c_str(), nullptr)));
        const Value got = run(fn, args);
        ASSERT_TRUE(got.is_number()) << line << ": " << show(got);
        const double diff = std::fabs(got.as_number() - want);
        const double error = bound->second.relative && want != 0 ? diff / std::fabs(want) : diff;
        EXPECT_LE(error, bound->second.tolerance) << line << ": " << show(got);
        auto& w = worst[fn];
        if (error >= w.first) w = {error, fn + "(" + x + (fn.starts_with("BESSEL") ? ", " + n : "") + ")"};
        ++count;
    }
    EXPECT_GT(count, 1500u);
    for (const auto& [fn, w] : worst) ::testing::Test::RecordProperty(fn, show(w.first) + " at " + w.second);
}
