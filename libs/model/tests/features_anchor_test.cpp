/*
 * Checks that an Anchor keeps finite lengths, both in its setters and in its JSON form. The
 * setters refuse infinity and NaN, but the fields can also be assigned directly, so the writer has
 * to deal with such values on its own. Round trips compare whole anchors, and the failure cases
 * compare the start of the message.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "json_forms.h"
#include "orlith_model/features/anchor.h"
#include "orlith_model/doc/anchor.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_model::testing::read_failure;
using ::testing::StartsWith;

// After four non-finite inputs the anchor must still equal a default one. Finite values are then
// stored unchanged.
TEST(AnchorSetters, KeepNonFiniteLengthsOut) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Anchor anchor;
    anchor.set_dx(nan);
    anchor.set_dy(-inf);
    anchor.set_width(inf);
    anchor.set_height(nan);
    EXPECT_EQ(anchor, Anchor{});

    anchor.set_dx(-3.5f);  // offsets may be negative
    anchor.set_width(144.0f);
    EXPECT_EQ(anchor.dx, -3.5f);
    EXPECT_EQ(anchor.width, 144.0f);
}

TEST(AnchorJson, ModeDefaultsToMoveAndSizeAndLengthsKeepAFraction) {
    // The text has no `mode` and an unknown `note`, so it covers the default and the skipping of
    // extra keys. Whole numbers such as 5 are written back as 5.0.
    auto anchor = json::from_text<Anchor>(
        R"({"cell": {"row": 2, "col": 1}, "dx": 5, "dy": 0.5, "width": 144, "height": 20.25, "note": {"x": [1]}})");
    ASSERT_TRUE(anchor) << anchor.error();
    EXPECT_EQ(anchor->mode, AnchorMode::MoveAndSize);
    std::string text;
    ASSERT_TRUE(json::to_text(*anchor, text));
    EXPECT_EQ(text, R"({
  "cell": {
    "row": 2,
    "col": 1
  },
  "dx": 5.0,
  "dy": 0.5,
  "width": 144.0,
  "height": 20.25,
  "mode": "MoveAndSize"
})");
}

TEST(AnchorJson, RoundTripsEveryMode) {
    for (AnchorMode mode : {AnchorMode::MoveAndSize, AnchorMode::MoveOnly, AnchorMode::Absolute}) {
        Anchor anchor;
        // The last row and column, counted from zero.
        anchor.cell = {1048575, 16383};
        anchor.dx = -3.25f;
        anchor.dy = 0.1f;
        anchor.width = 0.0f;
        // The largest finite float. It must come back exactly, without rounding up to infinity,
        // just as 0.1f must survive its decimal form.
        anchor.height = 3.4028235e38f;
        anchor.mode = mode;
        std::string text;
        ASSERT_TRUE(json::to_text(anchor, text));
        auto back = json::from_text<Anchor>(text);
        ASSERT_TRUE(back) << back.error();
        EXPECT_EQ(*back, anchor);
    }
    // The list form gives the cell as row and column, then four lengths, then the mode, here as an
    // object with a null payload.
    auto absolute = json::from_text<Anchor>(R"([[0, 0], 1, 2, 3, 4, {"MoveOnly": null}])");
    ASSERT_TRUE(absolute) << absolute.error();
    EXPECT_EQ(absolute->mode, AnchorMode::MoveOnly);
}

// Sets the fields directly to get past the setters. Zero is also the default length, so the anchor
// read back equals an untouched one.
TEST(AnchorJson, NonFiniteLengthsAreWrittenAsZero) {
    Anchor anchor;
    anchor.dx = std::numeric_limits<float>::quiet_NaN();
    anchor.dy = std::numeric_limits<float>::infinity();
    anchor.width = -std::numeric_limits<float>::infinity();
    anchor.height = std::numeric_limits<float>::quiet_NaN();
    std::string text;
    ASSERT_TRUE(json::to_text(anchor, text));
    auto back = json::from_text<Anchor>(text);
    ASSERT_TRUE(back) << text << ": " << back.error();
    EXPECT_EQ(*back, Anchor{});
}

TEST(AnchorJson, ReadFailures) {
    struct Case {
        const char* text;
        const char* message;
    };
    // 1e39 fits a double but exceeds the float limit of about 3.4e38, so it is refused instead of
    // becoming infinity. Null is no length either, and of two missing fields, `dy` and `height`,
    // the earlier one is named.
    const Case cases[] = {
        {R"({"cell": [0, 0], "dx": 0, "width": 1})", "missing field `dy`"},
        {R"({"cell": [0, 0], "dx": 0, "dy": 0, "width": 1, "height": 1, "mode": "moveOnly"})",
         "unknown variant `moveOnly`, expected one of `MoveAndSize`, `MoveOnly`, `Absolute`"},
        {R"({"cell": [0, 0], "dx": 1e39, "dy": 0, "width": 1, "height": 1})",
         "invalid value: floating point `1000000000000000000000000000000000000000.0`, expected f32"},
        {R"({"cell": [0, 0], "dx": 0, "dy": 0, "width": null, "height": 1})", "invalid type: null, expected f32"},
        {R"({"cell": [0, 0], "dx": "1", "dy": 0, "width": 1, "height": 1})",
         "invalid type: string \"1\", expected f32"},
        {R"([[0, 0], 1, 2, 3])", "invalid length 4, expected struct Anchor with 6 elements"},
        {R"([[0, 0], 1, 2, 3, 4, "Absolute", 5])", "trailing"},
        {R"(7)", "invalid type: integer `7`, expected struct Anchor"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(read_failure<Anchor>(c.text), StartsWith(c.message)) << c.text;
    }
}

}  // namespace
