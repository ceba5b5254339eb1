/*
 * Covers the conversions between numbers and text, from the digit and Thai word writers called
 * directly up to the worksheet functions run through the shared row checker. Expected text results
 * carry an extra pair of quotes, which tells the text "5" from the number 5. Several rows put an
 * error in a late argument to fix the order in which arguments are read and checked, so reordering
 * those steps in an implementation changes a result here.
 */
#include <gtest/gtest.h>

#include <string>

#include "orlith_functions/registry.h"
#include "orlith_functions/text/convert.h"
#include "rows.h"

using namespace test;
using namespace test::given;
using orlith_functions::text::format_fixed;
using orlith_functions::text::thai_number;

namespace {
const Arg NA = e(CellError::NA);
// A reference to an empty cell is not the same as empty text: VALUE turns the first into 0 and
// refuses the second.
const Arg BLANK_CELL = from_cells(blank());
}  // namespace

// The writer leaves out the sign, so -5.5 gives "5.5" and a caller must add the minus itself.
// Negative decimals write no fraction and don't round: 123 with -2 stays "123".
TEST(TextConvert, FormatFixedWritesTheExactExpansion) {
    const struct {
        double x;
        std::int64_t decimals;
        bool grouping;
        std::string want;
    } cases[] = {
        {0.1, 20, false, "0.10000000000000000555"},
        {1234567, 0, true, "1,234,567"},
        {1234.5, 2, true, "1,234.50"},
        {123, -2, true, "123"},
        {-5.5, 1, false, "5.5"},
        {1e22, 0, true, "10,000,000,000,000,000,000,000"},
        {0.5, 0, false, "0"},  // the caller rounds; this only writes
        {1, 1080, false, "1." + std::string(1080, '0')},
    };
    for (const auto& c : cases) EXPECT_EQ(format_fixed(c.x, c.decimals, c.grouping), c.want) << c.x;
}

// Leading zeros are dropped and an empty string reads as zero. A final 1 changes its word after a
// higher digit, as in 11, 21 and 101. The rule works within six digits: in 1000001 the last six
// are 000001, so the plain word for one returns. Each further six zeros add another word for
// million, which makes 1000000000000 "one million million".
TEST(TextConvert, ThaiNumberWords) {
    // The digit names are UTF-8: zero is U+0E28 U+0E39 U+0E19 U+0E22 U+0E4C.
    EXPECT_EQ(thai_number("0"), "\xE0\xB8\xA8\xE0\xB8\xB9\xE0\xB8\x99\xE0\xB8\xA2\xE0\xB9\x8C");
    const struct {
        std::string digits;
        std::string want;
    } cases[] = {
        {"", "ศูนย์"},
        {"007", "เจ็ด"},
        {"11", "สิบเอ็ด"},
        {"21", "ยี่สิบเอ็ด"},
        {"101", "หนึ่งร้อยเอ็ด"},
        {"1000001", "หนึ่งล้านหนึ่ง"},
        {"1000000000000", "หนึ่งล้านล้าน"},
        {"987654", "เก้าแสนแปดหมื่นเจ็ดพันหกร้อยห้าสิบสี่"},
    };
    for (const auto& c : cases) EXPECT_EQ(thai_number(c.digits), c.want) << c.digits;
}

// VALUE refuses empty text where NUMBERVALUE gives 0, yet a lone "%" is refused by both rules of
// sense: NUMBERVALUE needs a digit before the sign.
TEST(TextConvert, ValueAndNumbervalue) {
    // A separator argument is cut to its first character, so ";;" acts as ";" and "1;5" reads as
    // 1.5. An empty separator is #VALUE!, but an error in the text comes before that check. A
    // group separator after the decimal one, as in "1.000,5" with "." for decimals, is refused.
    check_calls({
        {"VALUE", {BLANK_CELL}, "0"},
        {"VALUE", {s("")}, "#VALUE!"},
        {"VALUE", {b(true)}, "#VALUE!"},
        {"VALUE", {s(" 1,234.5 ")}, "1234.5"},
        {"VALUE", {s("\u00A01\u2003")}, "1"},
        {"VALUE", {s("50%")}, "0.5"},
        {"VALUE", {s("(12)")}, "-12"},
        {"VALUE", {s("$1,000")}, "1000"},
        {"VALUE", {s("1/1/1900")}, "1"},
        {"VALUE", {s("abc")}, "#VALUE!"},
        {"VALUE", {NA}, "#N/A"},
        {"NUMBERVALUE", {s("2.500,27"), s(","), s(".")}, "2500.27"},
        {"NUMBERVALUE", {s("3.5%%")}, "0.00035000000000000005"},  // divided by 100 once per sign
        {"NUMBERVALUE", {s("1 000")}, "1000"},
        {"NUMBERVALUE", {s("")}, "0"},
        {"NUMBERVALUE", {s("%")}, "#VALUE!"},
        {"NUMBERVALUE", {s("1.2.3")}, "#VALUE!"},
        {"NUMBERVALUE", {s("1,5"), s(",")}, "#VALUE!"},
        {"NUMBERVALUE", {s("1.000,5"), s("."), s(",")}, "#VALUE!"},
        {"NUMBERVALUE", {s("1;5"), s(";;"), s("x")}, "1.5"},
        {"NUMBERVALUE", {s("1"), s("")}, "#VALUE!"},
        {"NUMBERVALUE", {NA, s("")}, "#N/A"},
    });
}

// The same text has a different serial in each date system: 1/2/1904 is day 1 here, because 1
// January 1904 is day 0, but 1463 when counting from 1900.
TEST(TextConvert, TextIsReadInTheWorkbookDateSystem) {
    // Overrides just the date system and inherits the rest of the test context.
    struct Ctx1904 : test::Ctx {
        orlith_core::date::DateSystem date_system() override { return orlith_core::date::DateSystem::D1904; }
    } ctx;
    const std::vector<Arg> date = {s("1/2/1904")};
    // The function is fetched from the registry and called directly because this test has to pass
    // its own context.
    for (const std::string_view name : {"VALUE", "NUMBERVALUE"})
        EXPECT_EQ(show(orlith_functions::lookup(name)->func(date, ctx)), "1") << name;
}

// Decimals are truncated before the range check, so 127.9 is accepted as 127 while 128 is #VALUE!.
// Negative decimals round to the left of the point: 1234.567 with -2 gives $1,200.
TEST(TextConvert, FixedAndDollar) {
    // 2.675 must give 2.68 although the nearest double lies slightly below 2.675, so rounding the
    // exact binary value would fail this row. The sign is decided after rounding: -0.001 becomes
    // 0.00 with neither a minus nor the parentheses DOLLAR puts round negatives.
    check_calls({
        {"FIXED", {n(1234.567), n(1)}, "\"1,234.6\""},
        {"FIXED", {n(1234.567), n(-1)}, "\"1,230\""},
        {"FIXED", {n(-1234.567), n(1), b(true)}, "\"-1234.6\""},
        {"FIXED", {n(-0.001), n(2)}, "\"0.00\""},
        {"FIXED", {n(2.675)}, "\"2.68\""},
        {"FIXED", {n(1), n(128)}, "#VALUE!"},
        {"FIXED", {n(1), n(127.9)}, "\"1." + std::string(127, '0') + '"'},
        {"FIXED", {n(1e300)}, "#NUM!"},
        {"FIXED", {n(5), n(-1000)}, "\"0\""},
        {"FIXED", {n(1e300), n(0), NA}, "#NUM!"},  // rounding is checked before no_commas is read
        {"FIXED", {n(1), n(0), NA}, "#N/A"},
        {"DOLLAR", {n(-1234.567)}, "\"($1,234.57)\""},
        {"DOLLAR", {n(1234.567), n(-2)}, "\"$1,200\""},
        {"DOLLAR", {n(0.5), n(0)}, "\"$1\""},
        {"USDOLLAR", {n(-0.001)}, "\"$0.00\""},
    });
}

// Whole amounts end in a closing word for "exactly", and amounts below one baht leave out the baht
// part. The minus word follows the rounded value, so -0.001 reads as plain zero.
TEST(TextConvert, Bahttext) {
    check_calls({
        {"BAHTTEXT", {n(21)}, "\"ยี่สิบเอ็ดบาทถ้วน\""},
        {"BAHTTEXT", {n(10)}, "\"สิบบาทถ้วน\""},
        {"BAHTTEXT", {n(0.5)}, "\"ห้าสิบสตางค์\""},
        {"BAHTTEXT", {n(0.01)}, "\"หนึ่งสตางค์\""},
        {"BAHTTEXT", {n(-1.25)}, "\"ลบหนึ่งบาทยี่สิบห้าสตางค์\""},
        {"BAHTTEXT", {n(1000000)}, "\"หนึ่งล้านบาทถ้วน\""},
        {"BAHTTEXT", {n(-0.001)}, "\"ศูนย์บาทถ้วน\""},
        {"BAHTTEXT", {s("x")}, "#VALUE!"},
    });
}

// The format is truncated toward zero, so -0.5 acts as 0 and 1.7 as 1; 2 is #VALUE! and 1e16 is
// #NUM!. An error value is turned into its text, not passed on, but a bad format still wins over
// it.
TEST(TextConvert, ValuetotextAndArraytotext) {
    const Arg mixed = written(arr(2, 2, {number(1), txt("a"), logical(true), err(CellError::NA)}));
    // The outermost quotes in each expected string come from the display and are not part of the
    // result. Strict format adds its own pair and doubles inner quotes, so a"b becomes "a""b". For
    // arrays it writes commas between columns and semicolons between rows. The 40,000 cells join
    // to 80,000 letters plus 79,998 separator characters, far over the 32,767 limit.
    check_calls({
        {"VALUETOTEXT", {s("a\"b"), n(1)}, "\"\"a\"\"b\"\""},
        {"VALUETOTEXT", {s("a\"b")}, "\"a\"b\""},
        {"VALUETOTEXT", {NA}, "\"#N/A\""},
        {"VALUETOTEXT", {b(true), n(1)}, "\"TRUE\""},
        {"VALUETOTEXT", {n(1), n(2)}, "#VALUE!"},
        {"VALUETOTEXT", {n(1), n(-0.5)}, "\"1\""},
        {"VALUETOTEXT", {n(1), n(1.7)}, "\"1\""},
        {"VALUETOTEXT", {n(1), n(1e16)}, "#NUM!"},
        {"VALUETOTEXT", {BLANK_CELL, n(1)}, "\"\""},
        {"ARRAYTOTEXT", {mixed}, "\"1, a, TRUE, #N/A\""},
        {"ARRAYTOTEXT", {mixed, n(1)}, "\"{1,\"a\";TRUE,#N/A}\""},
        {"ARRAYTOTEXT", {n(5)}, "\"5\""},
        {"ARRAYTOTEXT", {n(5), n(1)}, "\"{5}\""},
        {"ARRAYTOTEXT", {NA, n(3)}, "#VALUE!"},
        {"ARRAYTOTEXT", {written(arr(0, 0, {})), n(1)}, "\"{}\""},
        // A malformed array claiming more cells than it holds: the missing ones are empty.
        {"ARRAYTOTEXT", {written(arr(2, 2, {number(1)}))}, "\"1, , , \""},
        {"ARRAYTOTEXT", {from_cells(arr(40000, 1, std::vector<Value>(40000, txt("ab"))))}, "#VALUE!"},
    });
}
