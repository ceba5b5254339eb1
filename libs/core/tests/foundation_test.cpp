#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <vector>

#include "orlith_core/cell_error.h"
#include "orlith_core/num.h"
#include "orlith_core/shared.h"
#include "orlith_core/shared_str.h"
#include "orlith_core/utf8.h"

using namespace orlith_core;

TEST(SharedStr, EmptyTextAllocatesNothingAndCopiesShare) {
    SharedStr empty("");
    EXPECT_TRUE(empty.ptr_eq(SharedStr()));
    SharedStr a("héllo");
    SharedStr b = a;
    EXPECT_TRUE(a.ptr_eq(b));
    EXPECT_EQ(b.view(), "héllo");
    EXPECT_EQ(SharedStr("x"), SharedStr("x"));
    EXPECT_FALSE(SharedStr("x").ptr_eq(SharedStr("x")));
}

TEST(Shared, MakeMutCopiesOnlyWhenShared) {
    Shared<std::vector<int>> a(std::vector<int>{1, 2});
    auto* before = &a.get();
    a.make_mut().push_back(3);
    EXPECT_EQ(&a.get(), before);  // unique: written in place

    Shared<std::vector<int>> b = a;
    EXPECT_TRUE(a.ptr_eq(b));
    b.make_mut().push_back(4);
    EXPECT_FALSE(a.ptr_eq(b));
    EXPECT_EQ(a->size(), 3u);
    EXPECT_EQ(b->size(), 4u);
}

TEST(Shared, CountsAreSafeAcrossThreads) {
    Shared<int> a(7);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([a] {
            for (int i = 0; i < 10000; ++i) Shared<int> copy = a;
        });
    for (auto& t : threads) t.join();
    EXPECT_TRUE(a.unique());
}

TEST(Utf8, DecodeNeverReadsPastEndAndReplacesInvalidBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    const std::vector<Case> cases = {
        {"a\xC3\xA9", {'a', 0xE9}},
        {"\xF0\x9F\x98\x80", {0x1F600}},
        {"\xC3", {utf8::REPLACEMENT}},                       // truncated
        {"\xE2\x82", {utf8::REPLACEMENT, utf8::REPLACEMENT}},  // truncated, each byte replaced
        {"\xC0\xAF", {utf8::REPLACEMENT, utf8::REPLACEMENT}},  // overlong
        {"\xED\xA0\x80", {utf8::REPLACEMENT, utf8::REPLACEMENT, utf8::REPLACEMENT}},  // surrogate
        {"\xFF" "b", {utf8::REPLACEMENT, 'b'}},
    };
    for (const auto& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t pos = 0; pos < c.text.size();) got.push_back(utf8::decode(c.text, pos));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

TEST(Utf8, TrimUsesUnicodeWhiteSpace) {
    EXPECT_EQ(utf8::trim(" \t12\xC2\xA0"), "12");                 // no-break space
    EXPECT_EQ(utf8::trim("\xE3\x80\x80x\xE2\x80\x83"), "x");      // ideographic space, em space
    EXPECT_EQ(utf8::trim("\xE2\x80\x8Bx"), "\xE2\x80\x8Bx");      // zero-width space is not White_Space
    EXPECT_EQ(utf8::trim("   "), "");
}

TEST(Utf8, AsciiCaseFoldingLeavesOtherLettersAlone) {
    EXPECT_TRUE(utf8::eq_ignore_ascii_case("Sheet1", "SHEET1"));
    EXPECT_FALSE(utf8::eq_ignore_ascii_case("é", "É"));
    EXPECT_EQ(utf8::ascii_uppercase("straße"), "STRAßE");
}

TEST(Num, SaturatingCastClampsAndMapsNanToZero) {
    EXPECT_EQ(num::saturating_cast<std::int32_t>(1e300), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(num::saturating_cast<std::int32_t>(-1e300), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(num::saturating_cast<std::uint64_t>(-5.0), 0u);
    EXPECT_EQ(num::saturating_cast<std::uint64_t>(1.8446744073709552e19), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(num::saturating_cast<int>(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(num::saturating_cast<int>(-2.9), -2);
    EXPECT_FALSE(num::checked_mul<std::uint64_t>(1ull << 40, 1ull << 40).has_value());
    EXPECT_EQ(num::checked_add<std::int32_t>(2, 3), 5);
}

TEST(Num, SaturatingFloatKeepsWithinTheFiniteFloats) {
    EXPECT_EQ(num::saturating_float(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(num::saturating_float(-1e300), -std::numeric_limits<float>::max());
    EXPECT_EQ(num::saturating_float(std::numeric_limits<double>::infinity()), std::numeric_limits<float>::max());
    EXPECT_EQ(num::saturating_float(std::numeric_limits<double>::quiet_NaN()), 0.0f);
    EXPECT_EQ(num::saturating_float(168.0), 168.0f);
}

TEST(CellError, ParsesLiteralsInAnyAsciiCaseWithoutTrimming) {
    using value::CellError;
    EXPECT_EQ(CellError::parse("#getting_data"), CellError::GettingData);
    EXPECT_EQ(CellError::parse("#div/0!"), CellError::Div0);
    EXPECT_FALSE(CellError::parse("#N/A ").has_value());
    EXPECT_FALSE(CellError::parse("#DIV/0").has_value());
    EXPECT_EQ(CellError(CellError::Calc).code(), 14);
    EXPECT_EQ(CellError(CellError::NA).literal(), "#N/A");
    EXPECT_EQ(CellError(CellError::Div0).name(), "Div0");
}
