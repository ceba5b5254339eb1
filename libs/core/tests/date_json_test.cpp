/*
 * Checks the JSON form of DateSystem: two spellings are read, the bare name and an object with the
 * name as its key, and the bare name is written.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "orlith_core/date_json.h"
#include "orlith_core/json/value.h"

namespace oj = orlith_core::json;
using orlith_core::date::DateSystem;

namespace {

TEST(DateJson, ReadsNameOrUnitObject) {
    for (const auto& [text, expected] : {std::pair{R"("D1904")", DateSystem::D1904},
                                         std::pair{R"({"D1900": null})", DateSystem::D1900}}) {
        const auto r = oj::from_text<DateSystem>(text);
        ASSERT_TRUE(r) << text << ": " << r.error();
        EXPECT_EQ(*r, expected);
    }
    std::string out;
    ASSERT_TRUE(oj::to_text(DateSystem::D1904, out));
    EXPECT_EQ(out, R"("D1904")");
}

TEST(DateJson, RejectsOtherNamesAndTypes) {
    // Names are case-sensitive. Column 7 is the closing quote, the point reached once the name is
    // read.
    const auto lower = oj::from_text<DateSystem>(R"("d1900")");
    ASSERT_FALSE(lower);
    EXPECT_EQ(lower.error(), "unknown variant `d1900`, expected `D1900` or `D1904` at line 1 column 7");
    const auto number = oj::from_text<DateSystem>("1904");
    ASSERT_FALSE(number);
    EXPECT_EQ(number.error(), "expected value at line 1 column 1");
    // A value already parsed has no position, so this message names the type found instead.
    const auto in_memory = oj::from_value<DateSystem>(nlohmann::json(1904));
    ASSERT_FALSE(in_memory);
    EXPECT_EQ(in_memory.error(), "invalid type: integer `1904`, expected variant identifier");
}

}  // namespace
