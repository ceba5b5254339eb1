#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "json_forms.h"
#include "orlith_model/doc/protection.h"

namespace {

using namespace orlith_model;
using namespace orlith_model::features;

namespace json = orlith_core::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::testing::read_failure;
using orlith_model::testing::text_of;

const std::string ALL_FLAGS =
    R"("select_locked": true, "select_unlocked": true, "format_cells": false, "format_columns": false,
       "format_rows": false, "insert_columns": false, "insert_rows": true, "delete_columns": false,
       "delete_rows": false, "sort": true, "autofilter": false)";

TEST(SheetProtectionJson, AbsentPasswordsLeaveTheirKeysOut) {
    SheetProtection protection;
    protection.select_locked = true;
    protection.sort = true;
    const std::string text = text_of(protection);
    EXPECT_EQ(text.find("password"), std::string::npos) << text;
    EXPECT_EQ(text.substr(0, 25), "{\n  \"select_locked\": true");
    auto back = json::from_text<SheetProtection>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, protection);
}

TEST(SheetProtectionJson, NullPasswordsReadAsAbsent) {
    auto protection =
        json::from_text<SheetProtection>(R"({"password": null, "password_hash": null, )" + ALL_FLAGS + "}");
    ASSERT_TRUE(protection) << protection.error();
    EXPECT_EQ(protection->password, std::nullopt);
    EXPECT_EQ(protection->password_hash, std::nullopt);
    EXPECT_TRUE(protection->insert_rows);
}

TEST(SheetProtectionJson, BothPasswordsRoundTripDigitForDigit) {
    SheetProtection protection;
    protection.password = password::PasswordHash(password::Iterated{"SHA-512", "aGFzaA==", "c2FsdA==", 100000});
    protection.password_hash = 18446744073709551615u;  // beyond what a double holds exactly
    const std::string text = text_of(protection);
    EXPECT_NE(text.find("\"password_hash\": 18446744073709551615,"), std::string::npos) << text;
    auto back = json::from_text<SheetProtection>(text);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, protection);

    auto odd = json::from_text<SheetProtection>(R"({"password_hash": 9007199254740993, )" + ALL_FLAGS + "}");
    ASSERT_TRUE(odd) << odd.error();
    EXPECT_EQ(odd->password_hash, 9007199254740993u);
}

TEST(SheetProtectionJson, ArrayFormTakesThePasswordsFirst) {
    auto protection =
        json::from_text<SheetProtection>(R"([null, 7, true, true, false, false, false, false, false, false, false,
                                             true, false])");
    ASSERT_TRUE(protection) << protection.error();
    EXPECT_EQ(protection->password_hash, 7u);
    EXPECT_TRUE(protection->sort);
    EXPECT_FALSE(protection->autofilter);
}

TEST(SheetProtectionJson, ReadFailures) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {R"({"select_locked": true, "select_unlocked": true, "format_cells": false, "format_columns": false,
             "format_rows": false, "insert_columns": false, "insert_rows": true, "delete_columns": false,
             "delete_rows": false, "autofilter": false})",
         "missing field `sort`"},
        {R"({"sort": true})", "missing field `select_locked`"},
        {R"({"password_hash": -1, )" + ALL_FLAGS + "}", "invalid value: integer `-1`, expected u64"},
        {R"({"password_hash": 1.5, )" + ALL_FLAGS + "}", "invalid type: floating point `1.5`, expected u64"},
        {R"({"password_hash": 18446744073709551616, )" + ALL_FLAGS + "}",
         "invalid type: floating point `18446744073709552000.0`, expected u64"},
        {R"({"password_hash": {}, )" + ALL_FLAGS + "}", "invalid type: map, expected u64"},
        {R"({"password": {"Legacy": 70000}, )" + ALL_FLAGS + "}", "invalid value: integer `70000`, expected u16"},
        {R"({"sort": "yes", )" + ALL_FLAGS + "}", "invalid type: string \"yes\", expected a boolean"},
        {"{" + ALL_FLAGS + R"(, "sort": true})", "duplicate field `sort`"},
        {"[]", "invalid length 2, expected struct SheetProtection with 15 elements"},
        {"[null, null, true, true, true, true, true, true, true, true, true, true]",
         "invalid length 12, expected struct SheetProtection with 15 elements"},
        {"[null, null, true, true, true, true, true, true, true, true, true, true, true, true, true, true]",
         "trailing characters"},
        {"true", "invalid type: boolean `true`, expected struct SheetProtection"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_failure<SheetProtection>(c.text), c.message) << c.text;
}

TEST(SheetProtectionJson, TheSheetsOptionalProtectionIsNullWhenUnprotected) {
    const std::optional<SheetProtection> none;
    EXPECT_EQ(text_of(none), "null");
    auto back = json::from_text<std::optional<SheetProtection>>("null");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, std::nullopt);
}

TEST(EditRangeJson, NoPasswordIsNullAndNoDescriptorLeavesItsKeyOut) {
    EditRange range;
    range.title = "Range1";
    range.ranges = {RangeRef{CellRef{0, 0}, CellRef{4, 2}}};
    EXPECT_EQ(text_of(range),
              "{\n  \"title\": \"Range1\",\n  \"ranges\": [\n    {\n      \"start\": {\n        \"row\": 0,\n"
              "        \"col\": 0\n      },\n      \"end\": {\n        \"row\": 4,\n        \"col\": 2\n      }\n"
              "    }\n  ],\n  \"password\": null\n}");

    range.security_descriptor = "";
    EXPECT_NE(text_of(range).find("\"security_descriptor\": \"\""), std::string::npos);
}

TEST(EditRangeJson, RoundTripsAndReadsItsOptionalKeysAbsent) {
    EditRange range{"Budget", {RangeRef{CellRef{1, 1}, CellRef{1, 1}}, RangeRef{CellRef{3, 0}, CellRef{9, 5}}},
                    password::PasswordHash(std::uint16_t{0xCC3D}), "O:WDG:WDD:(A;;CC;;;WD)"};
    auto back = json::from_text<EditRange>(text_of(range));
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, range);

    auto bare = json::from_text<EditRange>(R"({"ranges": [], "unknown": [1, {"x": null}], "title": "T"})");
    ASSERT_TRUE(bare) << bare.error();
    EXPECT_EQ(*bare, (EditRange{"T", {}, std::nullopt, std::nullopt}));

    auto three = json::from_text<EditRange>(R"(["T", [[[0, 0], [1, 1]]], {"Legacy": 1}])");
    ASSERT_TRUE(three) << three.error();
    EXPECT_EQ(three->security_descriptor, std::nullopt);
    EXPECT_EQ(three->ranges.at(0).end, (CellRef{1, 1}));
}

TEST(EditRangeJson, ReadFailures) {
    struct Case {
        std::string text;
        std::string message;
    };
    const Case cases[] = {
        {"{}", "missing field `title`"},
        {R"({"title": "T"})", "missing field `ranges`"},
        {R"({"title": 5, "ranges": []})", "invalid type: integer `5`, expected a string"},
        {R"({"title": "T", "ranges": {}})", "invalid type: map, expected a sequence"},
        {R"({"title": "T", "ranges": [{"start": {"row": 0, "col": 0}}]})", "missing field `end`"},
        {R"({"title": "T", "ranges": [], "password": "x"})", "unknown variant `x`, expected `Legacy` or `Iterated`"},
        {R"({"title": "T", "ranges": [], "title": "U"})", "duplicate field `title`"},
        {R"(["T", []])", "invalid length 2, expected struct EditRange with 4 elements"},
        {R"(["T", [], null, "d", 1])", "trailing characters"},
        {"5", "invalid type: integer `5`, expected struct EditRange"},
    };
    for (const Case& c : cases) EXPECT_EQ(read_failure<EditRange>(c.text), c.message) << c.text;

    EXPECT_EQ(read_failure<std::vector<EditRange>>("{}"), "invalid type: map, expected a sequence");
}

}  // namespace
