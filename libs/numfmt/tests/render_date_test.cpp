/*
 * Checks the rendering of date and time sections. A day serial is turned into calendar and clock
 * fields, rounded once with any carry, and a serial outside the date system's range gives no
 * result instead of a text. Codes pass through parse_sections first, so tokens and rendering are
 * tested together.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "orlith_numfmt/render.h"

using namespace orlith_numfmt;
using orlith_core::date::DateSystem;

namespace {

// Renders the first section alone; an empty optional stands for a refused date, so tests can
// compare it with nullopt directly.
std::optional<std::string> shown(std::string_view code, double x, DateSystem system = DateSystem::D1900) {
    auto out = render::render_date(parse::parse_sections(code).at(0), system, x);
    if (!out) return std::nullopt;
    return out->text;
}

}  // namespace

TEST(RenderDate, CalendarFieldsAndNames) {
    struct Case {
        std::string_view code;
        double x;
        std::string_view text;
    };
    // Serial 45000.75 is 18:00 on 15 March 2023. Serial 1 shows Sunday although 1 January 1900 was
    // a Monday, because the 1900 system counts a 29 February which that year never had.
    const Case cases[] = {
        {"yyyy-mm-dd hh:mm", 45000.75, "2023-03-15 18:00"},
        {"dddd, mmmm d", 45000.75, "Wednesday, March 15"},
        {"ddd d mmm yy", 1, "Sun 1 Jan 00"},
        {"d/m/yyyy", 0, "0/1/1900"},
        {"mmmmm", 45292, "J"},            // January 2024
        {"mmmmm", 45444, "J"},            // June 2024
        {"mmmm mmm", 45543, "September Sep"},
        {"mmmmmm", 45543, "September"},
        {"yyyyy y", 45000, "2023 23"},
        {"m/d/yy", 2958465.5, "12/31/99"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.code, c.x), c.text) << c.code << " of " << c.x;
    EXPECT_EQ(shown("yyyy-mm-dd", 0, DateSystem::D1904), "1904-01-01");
    // Serials of the 1904 system run 1462 lower, so its last day is 2958465 - 1462 = 2957003.
    EXPECT_EQ(shown("yyyy-mm-dd", 2957003, DateSystem::D1904), "9999-12-31");
}

TEST(RenderDate, ClockFieldsRoundOnceToTheShownUnit) {
    struct Case {
        std::string_view code;
        double x;
        std::string_view text;
    };
    const double second = 1.0 / 86400;
    // Rounding carries upwards: 59.996 seconds is 60.00 at two decimals and shows 01:00.00, and
    // 86399.6 seconds into day 1 shows day 2 at midnight. Fractions stop at milliseconds, so
    // 1.2345 becomes 1.235 and is padded to 1.2350.
    const Case cases[] = {
        {"h:mm AM/PM", 0.75, "6:00 PM"},
        {"h:mm AM/PM", 0.5, "12:00 PM"},
        {"h:mm AM/PM", 0, "12:00 AM"},
        {"h:mm a/p", 0.75, "6:00 p"},
        {"hh:mm A/p", 0.25, "06:00 A"},
        {"[h]:mm:ss", 1.5, "36:00:00"},
        {"[mm]:ss", 0.0625, "90:00"},
        {"[ss]", 1, "86400"},
        {"mm:ss.00", 59.996 * second, "01:00.00"},
        {"mm:ss", 59.996 * second, "01:00"},
        {"hh:mm:ss", (10 * 3600 + 0.6) * second, "10:00:01"},
        {"d hh:mm:ss", 1 + (86399.6) * second, "2 00:00:00"},
        {"hh:mm:ss", 2958465.999999999, "00:00:00"},
        {"s.0000", 1.2345 * second, "1.2350"},
        {"h:mm:ss.000", 0.5 + 0.123 * second, "12:00:00.123"},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.code, c.x), c.text) << c.code << " of " << c.x;
}

TEST(RenderDate, OutOfRangeGivesNoResult) {
    EXPECT_EQ(shown("yyyy", -1), std::nullopt);
    EXPECT_EQ(shown("yyyy", 2958466), std::nullopt);
    EXPECT_EQ(shown("yyyy", 2957004, DateSystem::D1904), std::nullopt);
    EXPECT_EQ(shown("yyyy", std::numeric_limits<double>::infinity()), std::nullopt);
    EXPECT_EQ(shown("yyyy", std::nan("")), std::nullopt);
    // Rounding into 1 January 10000 fails only when a calendar field is shown.
    EXPECT_EQ(shown("yyyy hh:mm:ss", 2958465.999999999), std::nullopt);
}

TEST(RenderDate, LiteralsAndFill) {
    auto out = render::render_date(parse::parse_sections("\"at \"h*.\"h\"").at(0), DateSystem::D1900, 0.5);
    ASSERT_TRUE(out.has_value());
    EXPECT_EQ(out->text, "at 12h");
    // "at " and "12" take five bytes, so the fill goes before the final h.
    EXPECT_EQ(out->fill, (render::Fill{U'.', 5}));
    EXPECT_FALSE(out->all_zero);
}
