/*
 * Checks the JSON form of a single line record and of the map that holds such records by line
 * number. Records are written with text_of, read with from_text and compared, while refused texts
 * go through read_failure and are matched by the start of the message. The record tests cover
 * which fields may be left out and what becomes of sizes a float cannot hold; the map tests cover
 * key syntax, order and repetition.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json_forms.h"
#include "orlith_model/doc/lines.h"
#include "orlith_model/features/lines.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;
using ::testing::StartsWith;

// All six keys are written even at their default values, and a whole size keeps its decimal part:
// 20 becomes 20.0.
TEST(LineInfoJson, WritesEveryKeyInDeclarationOrder) {
    LineInfo line;
    line.size = 20.0f;
    line.outline = 2;
    line.style = 7;
    EXPECT_EQ(text_of(line),
              "{\n  \"size\": 20.0,\n  \"hidden\": false,\n  \"outline\": 2,\n  \"collapsed\": false,\n"
              "  \"style\": 7,\n  \"custom\": false\n}");
}

TEST(LineInfoJson, RoundTrips) {
    LineInfo line;
    line.size = 14.25f;
    line.hidden = true;
    line.outline = 7;
    line.collapsed = true;
    // The largest unsigned 32-bit value, to show that the style is not narrowed on the way.
    line.style = 4294967295u;
    line.custom = true;
    auto back = json::from_text<LineInfo>(text_of(line));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, line);
    auto default_back = json::from_text<LineInfo>(text_of(LineInfo{}));
    ASSERT_TRUE(default_back) << default_back.error();
    EXPECT_EQ(*default_back, LineInfo{});
}

// Size, style and custom may be absent. The other three must be given even when they are false or
// zero.
TEST(LineInfoJson, ReadsOnlyTheRequiredKeys) {
    auto line = json::from_text<LineInfo>(R"({"hidden": true, "outline": 0, "collapsed": false})");
    ASSERT_TRUE(line) << line.error();
    LineInfo hidden;
    hidden.hidden = true;
    EXPECT_EQ(*line, hidden);
}

// JSON cannot express these values, so null takes their place and the size is lost on purpose.
// Comparing with the original record would fail, hence the check for nullopt.
TEST(LineInfoJson, NonFiniteSizeIsWrittenAsNullAndReadsBackAbsent) {
    for (float size : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()}) {
        LineInfo line;
        line.size = size;
        const std::string text = text_of(line);
        EXPECT_THAT(text, StartsWith("{\n  \"size\": null,"));
        auto back = json::from_text<LineInfo>(text);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(back->size, std::nullopt);
    }
    // A number too large for a float would become infinite: absent as well.
    auto huge = json::from_text<LineInfo>(R"({"size": 1e39, "hidden": false, "outline": 0, "collapsed": false})");
    ASSERT_TRUE(huge) << huge.error();
    EXPECT_EQ(huge->size, std::nullopt);
    // The decimal lies slightly beyond the lowest finite float but rounds to it and not to
    // infinity, so the size is kept. This is the edge between a stored size and an absent one.
    auto largest =
        json::from_text<LineInfo>(R"({"size": -3.4028235e38, "hidden": false, "outline": 0, "collapsed": false})");
    ASSERT_TRUE(largest) << largest.error();
    EXPECT_EQ(largest->size, -std::numeric_limits<float>::max());
}

TEST(LineInfoJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The outline must fit in 0 to 255, so 256 and -1 are both refused. The first row lacks three
    // required keys and the message names the earliest, `hidden`.
    const Case cases[] = {
        {R"({"size": 20})", "missing field `hidden`"},
        {R"({"hidden": false, "collapsed": false})", "missing field `outline`"},
        {R"({"hidden": false, "outline": 256, "collapsed": false})", "invalid value: integer `256`, expected u8"},
        {R"({"hidden": false, "outline": -1, "collapsed": false})", "invalid value: integer `-1`, expected u8"},
        {R"({"hidden": false, "hidden": true, "outline": 0, "collapsed": false})", "duplicate field `hidden`"},
        {R"({"hidden": 0, "outline": 0, "collapsed": false})", "invalid type: integer `0`, expected a boolean"},
        {R"([null, false, 0, false])", "invalid length 4, expected struct LineInfo with 6 elements"},
        {R"([null, false, 0, false, null, false, 1])", "trailing characters"},
        {R"("hidden")", "invalid type: string \"hidden\", expected struct LineInfo"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<LineInfo>(c.text), StartsWith(c.message)) << c.text;
    }
}

// Five elements are enough because the sixth has a default. Four are refused, as the table above
// shows: by position `style` must be there, if only as null.
TEST(LineInfoJson, ArrayFormMayLeaveOffCustom) {
    auto line = json::from_text<LineInfo>(R"([20, true, 8, false, null])");
    ASSERT_TRUE(line) << line.error();
    EXPECT_EQ(line->size, 20.0f);
    EXPECT_EQ(line->outline, 8);
    EXPECT_FALSE(line->custom);
}

// The input lists 10 first and the output must start with 2. Ordering the keys as text would put
// "10" ahead of "2".
TEST(LineMapJson, WritesKeysInNumericOrder) {
    auto map = json::from_text<LineMap>(
        R"({"10": {"hidden": true, "outline": 0, "collapsed": false}, "2": {"hidden": false, "outline": 1, "collapsed": false}})");
    ASSERT_TRUE(map) << map.error();
    ASSERT_EQ(map->size(), 2u);
    EXPECT_THAT(text_of(*map), StartsWith("{\n  \"2\": {"));
    EXPECT_LT(text_of(*map).find("\"2\""), text_of(*map).find("\"10\""));
    EXPECT_EQ(text_of(LineMap{}), "{}");
}

TEST(LineMapJson, KeysAreUnsignedDecimalsWithin32Bits) {
    const std::string record = R"({"hidden": false, "outline": 0, "collapsed": false})";
    for (const char* key : {"0", "4294967295"}) {
        auto map = json::from_text<LineMap>(std::string("{\"") + key + "\": " + record + "}");
        EXPECT_TRUE(map) << key << ": " << map.error();
    }
    // Digits alone are allowed, without sign, space, fraction, exponent or leading zeros. The last
    // key is one more than the largest 32-bit value, which the loop above accepts.
    for (const char* key : {"007", "+1", "-1", "1.0", "1e3", " 1", "1 ", "a", "", "4294967296"}) {
        auto map = json::from_text<LineMap>(std::string("{\"") + key + "\": " + record + "}");
        EXPECT_FALSE(map) << '"' << key << '"';
    }
}

// A repeated line number replaces the earlier record, whereas a repeated field inside a record is
// an error. The result is one entry with outline 5, and nothing of the first record, such as its
// `hidden`, is merged in.
TEST(LineMapJson, ARepeatedKeyKeepsTheLaterRecord) {
    auto map = json::from_text<LineMap>(
        R"({"3": {"hidden": true, "outline": 0, "collapsed": false}, "3": {"hidden": false, "outline": 5, "collapsed": false}})");
    ASSERT_TRUE(map) << map.error();
    ASSERT_EQ(map->size(), 1u);
    EXPECT_EQ(map->at(3).outline, 5);
    EXPECT_FALSE(map->at(3).hidden);
}

}  // namespace
