/*
 * Feeds 3000 random format codes with extreme numbers through parsing, format_value and
 * text_function in both date systems. Apart from the bound on the fill position no result is
 * compared: an exception or a crash in one of the calls is what fails the test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "orlith_numfmt/format_value.h"
#include "orlith_numfmt/text_function.h"

using namespace orlith_numfmt;
using orlith_core::date::DateSystem;
using orlith_core::value::Value;

// Random codes built from the characters that mean something, shown with values
// at the edges: nothing may fail, and a fill position stays inside its text.
TEST(Robustness, ArbitraryCodesNeverFail) {
    // A lone bracket, quote or backslash changes how the pieces after it are read, and \xff is not
    // valid UTF-8.
    const std::string_view pieces[] = {
        "0", "#", "?", ".", ",", "%", "E+", "e-", "/", "/16", "@", "*x", "_)", "\\", "\"", "[", "]", "[Red]",
        "[>=1e3]", "[<-5]", "[$€-407]", "[h]", "[mm]", "[ss]", "y", "m", "d", "h", "s", ".000", "AM/PM", "a/p",
        "General", ";", " ", "-", "é", "\xff", "[color 9]", "eee", "9",
    };
    const double values[] = {0.0, -0.0, 1, -1, 0.5, 2.675, 1e15, -1e300, 1.7976931348623157e308,
                             4.9e-324, 2958465.999999999, 2958466, -45000.75, 1.0 / 3};
    // The fixed seed gives the same codes on each run with the same standard library, so a failure
    // can be repeated.
    std::mt19937 rng(7);
    // Both bounds are inclusive, hence the size less one.
    std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 12);
    for (int i = 0; i < 3000; ++i) {
        std::string code;
        for (int n = length(rng); n > 0; --n) code += pieces[pick(rng)];
        const NumberFormat format = NumberFormat::parse(code);
        (void)format.kind();
        for (double x : values) {
            for (DateSystem system : {DateSystem::D1900, DateSystem::D1904}) {
                const Formatted shown = format_value(Value::number(x), format, system);
                if (shown.fill) {
                    // The offset may equal the size, which is a fill at the very end of the text.
                    EXPECT_LE(shown.fill->offset, shown.text.size()) << code;
                }
                (void)text_function(Value::number(x), code, system);
            }
        }
        (void)format_value(Value::from("text"), format, DateSystem::D1900);
        (void)text_function(Value::from(" 12 "), code, DateSystem::D1900);
    }
}
