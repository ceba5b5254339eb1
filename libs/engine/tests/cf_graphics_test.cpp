// Colour scales, data bars, icon sets and the thresholds they read.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "cf_fixture.h"

namespace {

using namespace orlith_engine;
using namespace orlith_engine::testing;

using orlith_model::features::CfRule;
using orlith_model::features::CfValueKind;
using orlith_model::style::Color;
using orlith_model::style::RgbTriple;

// The statistics are filled by hand and already sorted, so the thresholds are tested without
// gathering a range.
TEST(CfThreshold, KindsOverTheStatistics) {
    const auto book = orlith_model::workbook::Workbook::make();
    cf::RuleStats stats;
    stats.numbers = {1, 2, 3, 4};
    struct Case {
        CfValueKind kind;
        double expected;
    };
    // Percent and Percentile reach 2.5 by different routes: 1 + 50% of the span 3, and rank 0.5 *
    // 3 = 1.5, halfway between 2 and 3. Percentiles outside 0 to 100 are clamped to the ends. A
    // formula's result is turned into a number: TRUE is 1, text is trimmed and read, an array
    // gives its first element, and errors or unreadable text give 0.
    const std::vector<Case> cases = {
        {CfValueKind::Min{}, 1},
        {CfValueKind::Max{}, 4},
        {CfValueKind::Number{-7.5}, -7.5},
        {CfValueKind::Percent{50}, 2.5},
        {CfValueKind::Percentile{50}, 2.5},
        {CfValueKind::Percentile{100}, 4},
        {CfValueKind::Percentile{250}, 4},
        {CfValueKind::Percentile{-5}, 1},
        {CfValueKind::Formula{"=1+2"}, 3},
        {CfValueKind::Formula{"TRUE"}, 1},
        {CfValueKind::Formula{"\" 12 \""}, 12},
        {CfValueKind::Formula{"\"abc\""}, 0},
        {CfValueKind::Formula{"{5,6}"}, 5},
        {CfValueKind::Formula{"1/0"}, 0},
        {CfValueKind::Formula{"1+"}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(cf::threshold(book, 0, 0, 0, stats, c.kind), c.expected) << c.kind.index();
    }
    // With no numbers there is no rank or maximum to read, and the threshold falls back to 0.
    EXPECT_EQ(cf::threshold(book, 0, 0, 0, cf::RuleStats{}, CfValueKind::Percentile{50}), 0.0);
    EXPECT_EQ(cf::threshold(book, 0, 0, 0, cf::RuleStats{}, CfValueKind::Max{}), 0.0);
}

TEST_F(CfFixture, TwoAndThreeStopColourScales) {
    put("A1", Value::number(0));
    put("A2", Value::number(50));
    put("A3", Value::number(100));
    put("A4", Value::from("text"));
    add("A1:A4", CfRule::ColorScale{{{CfValueKind::Min{}, Color::Auto()}, {CfValueKind::Max{}, Color::Rgb(0x63BE7B)}}},
        1);
    // 50 lies halfway from 0 to 100. The Auto stop counts as white, so the channels are (255+99)/2
    // = 177, (255+190)/2 = 222.5 rounded to 223, and (255+123)/2 = 189.
    EXPECT_EQ(look("A2")->fill, (RgbTriple{177, 223, 189}));
    EXPECT_EQ(look("A1")->fill, (RgbTriple{255, 255, 255}));
    EXPECT_EQ(look("A3")->fill, (RgbTriple{99, 190, 123}));
    EXPECT_FALSE(look("A4"));  // text gets no fill

    // A later scale never overrides the first.
    add("A1:A4", CfRule::ColorScale{{{CfValueKind::Min{}, Color::Rgb(0)}, {CfValueKind::Max{}, Color::Rgb(0)}}}, 2);
    // Both stops of the second scale are black, so any influence from it would darken this white.
    EXPECT_EQ(look("A1")->fill, (RgbTriple{255, 255, 255}));
}

// Blending happens within the segment the value falls in: first to middle stop, or middle to last.
TEST_F(CfFixture, ThreeStopScaleUsesItsMiddleThreshold) {
    for (int i = 1; i <= 4; ++i) put("A" + std::to_string(i), Value::number(i));
    put("A5", Value::number(2.5));
    add("A1:A5",
        CfRule::ColorScale{{{CfValueKind::Min{}, Color::Rgb(0x000000)},
                            {CfValueKind::Percentile{50}, Color::Rgb(0x646464)},
                            {CfValueKind::Max{}, Color::Rgb(0xC8C8C8)}}},
        1);
    // The range holds 1, 2, 2.5, 3, 4, so the median is 2.5.
    EXPECT_EQ(look("A5")->fill, (RgbTriple{100, 100, 100}));
    EXPECT_EQ(look("A1")->fill, (RgbTriple{0, 0, 0}));
    // 3 lies (3 - 2.5) / (4 - 2.5) = 1/3 of the way along the upper segment, so each channel is
    // 100 + 100/3, rounded to 133.
    EXPECT_EQ(look("A3")->fill, (RgbTriple{133, 133, 133}));
    EXPECT_EQ(look("A4")->fill, (RgbTriple{200, 200, 200}));
}

TEST_F(CfFixture, ScaleColoursAndStopCounts) {
    constexpr double INF = std::numeric_limits<double>::infinity();
    put("A1", Value::number(5));
    struct Case {
        std::vector<orlith_model::features::ColorScaleStop> stops;
        RgbTriple expected;
    };
    // When the two thresholds are equal there is no span to divide by, and the first stop's colour
    // is used. The infinite pair gives infinity over infinity and ends the same way. One stop or
    // four stops are not a usable scale and give white.
    const std::vector<Case> cases = {
        {{{CfValueKind::Number{0}, Color::Theme(12, 0)}, {CfValueKind::Number{0}, Color::Rgb(0xFFFFFF)}}, {0, 0, 0}},
        {{{CfValueKind::Number{0}, Color::Theme(4, 0)}, {CfValueKind::Number{0}, Color::Rgb(0)}}, {0x15, 0x60, 0x82}},
        {{{CfValueKind::Number{-INF}, Color::Rgb(0x0A0A0A)}, {CfValueKind::Number{INF}, Color::Rgb(0xFFFFFF)}},
         {10, 10, 10}},  // f is NaN
        {{{CfValueKind::Number{0}, Color::Rgb(0)}}, {255, 255, 255}},
        {{{CfValueKind::Number{0}, Color::Rgb(0)},
          {CfValueKind::Number{1}, Color::Rgb(0)},
          {CfValueKind::Number{2}, Color::Rgb(0)},
          {CfValueKind::Number{3}, Color::Rgb(0)}},
         {255, 255, 255}},
    };
    for (const Case& c : cases) {
        // Formats from the previous case must go, since the first scale that applies keeps the
        // fill.
        sheet().cond_formats.clear();
        add("A1", CfRule::ColorScale{c.stops}, 1);
        EXPECT_EQ(look("A1")->fill, c.expected) << c.stops.size();
    }
}

// The thresholds resolve to 0 and 20. Above the minimum a bar starts at a tenth of the width and
// grows over the other nine tenths: 5 gives 0.1 + 0.9 * 0.25 = 0.325.
TEST_F(CfFixture, DataBarLengthsAndColour) {
    put("A1", Value::number(5));
    put("A2", Value::number(10));
    put("A3", Value::number(20));
    put("A4", Value::number(0));
    add("A1:A4", CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, Color::Auto(), true, true}, 1);
    EXPECT_FLOAT_EQ(look("A1")->bar->length, 0.325f);
    EXPECT_FLOAT_EQ(look("A2")->bar->length, 0.55f);
    EXPECT_FLOAT_EQ(look("A3")->bar->length, 1.0f);
    // The minimum itself gets length 0, not the tenth that larger values start from.
    EXPECT_EQ(look("A4")->bar->length, 0.0f);
    EXPECT_EQ(look("A1")->bar->color, (RgbTriple{99, 142, 198}));
    EXPECT_TRUE(look("A1")->bar->gradient);
    EXPECT_FALSE(look("A1")->hide_value);

    sheet().cond_formats.clear();
    // Here the thresholds run backwards, from -1 down to -3. Plain division would give 0 a share
    // of (0+1)/(-3+1) = -0.5, but a full bar is expected.
    add("A1:A4",
        CfRule::DataBar{CfValueKind::Number{-1}, CfValueKind::Number{-3}, Color::Rgb(0x010203), false, false}, 1);
    const auto full = look("A4");
    EXPECT_FLOAT_EQ(full->bar->length, 1.0f);  // max below the base
    EXPECT_EQ(full->bar->color, (RgbTriple{1, 2, 3}));
    EXPECT_TRUE(full->hide_value);
}

TEST_F(CfFixture, IconSets) {
    put("A1", Value::number(0));
    put("A2", Value::number(100));
    put("A3", Value::number(60));
    put("A4", Value::number(59));
    struct Case {
        CfRule::IconSet rule;
        const char* at;
        std::uint32_t expected;
    };
    // Without thresholds the icons split the range 0 to 100 evenly: with five, 60 reaches the
    // fourth step, index 3, and 59 stays at 2. Reversing mirrors the index, so the highest value
    // gets 0. Thresholds may number one fewer than the icons, as for "4Rating", where 100 passes
    // all three and lands on 3, or match them, as for "3Signs", where 60 passes Min and 50 but not
    // 90.
    const std::vector<Case> cases = {
        {{"5Quarters", {}, false, true}, "A3", 3},
        {{"5Quarters", {}, false, true}, "A4", 2},
        {{"5Quarters", {}, false, true}, "A2", 4},
        {{"3Arrows", {}, false, true}, "A2", 2},
        {{"3Arrows", {}, true, true}, "A2", 0},
        {{"3Arrows", {}, true, true}, "A1", 2},
        {{"4Rating", {CfValueKind::Number{70}, CfValueKind::Number{80}, CfValueKind::Number{90}}, false, true}, "A2", 3},
        {{"3Signs", {CfValueKind::Min{}, CfValueKind::Number{50}, CfValueKind::Number{90}}, false, true}, "A3", 1},
        {{"9Whatever", {}, false, true}, "A2", 4},
        {{"", {}, false, true}, "A2", 2},
    };
    for (const Case& c : cases) {
        sheet().cond_formats.clear();
        add("A1:A4", CfRule{c.rule}, 1);
        const auto got = look(c.at);
        // Both the look and its icon are optional and are dereferenced below, so the test must
        // stop here if either is absent.
        ASSERT_TRUE(got && got->icon) << c.rule.set;
        EXPECT_EQ(got->icon->set, c.rule.set);
        EXPECT_EQ(got->icon->index, c.expected) << c.rule.set << " at " << c.at;
        EXPECT_FALSE(got->hide_value);
    }
    sheet().cond_formats.clear();
    add("A1:A4", CfRule::IconSet{"3Arrows", {}, false, false}, 1);
    // The last flag set to false keeps the icon and hides the number.
    EXPECT_TRUE(look("A1")->hide_value);
}

// stop_if_true on a data bar has no effect: the style rule of priority 2 still applies, and the
// look carries bar and style together.
TEST_F(CfFixture, GraphicsNeverStopTheRules) {
    put("A1", Value::number(5));
    add("A1", CfRule::DataBar{CfValueKind::Min{}, CfValueKind::Max{}, Color::Auto(), false, true}, 1);
    sheet().cond_formats[0].stop_if_true = true;
    orlith_model::style::Style bold;
    bold.font.bold = true;
    add("A1", CfRule::NoBlanks{rule_style(bold)}, 2);
    const auto got = look("A1");
    ASSERT_TRUE(got && got->bar && got->style);
    EXPECT_TRUE(got->style->font.bold);
}

}  // namespace
