/*
 * Pins down the registration tables rather than any arithmetic: the order of the maths rows, their
 * categories, volatility, argument kinds and counts, and which functions share an implementation.
 * Rows are flattened into strings, so a mismatch shows the whole list at once. Adding, moving or
 * reclassifying a maths function means changing the expectations here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "orlith_functions/math.h"
#include "orlith_functions/registry.h"
#include "orlith_functions/stat.h"

using namespace orlith_functions;
// The system header's struct stat hides the namespace from clang.
namespace stats = orlith_functions::stat;

namespace {

// Joins the names with single spaces, in table order.
std::string names(std::span<const FnSpec> specs) {
    std::string out;
    for (const FnSpec& s : specs) out += (out.empty() ? "" : " ") + std::string(s.name);
    return out;
}

// Writes the kind of each leading position as one digit, so a kind must stay below 10 to be
// readable.
std::string kinds(const FnSpec& spec, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) out += static_cast<char>('0' + spec.kind(i));
    return out;
}

}  // namespace

TEST(MathsTable, RowsInRegistryOrder) {
    EXPECT_EQ(names(math::specs()),
              "SUM PERCENTOF SUMSQ SUMPRODUCT SUMX2MY2 SUMX2PY2 SUMXMY2 PRODUCT ROUND ROUNDUP ROUNDDOWN MROUND "
              "CEILING CEILING.MATH CEILING.PRECISE ISO.CEILING FLOOR FLOOR.MATH FLOOR.PRECISE INT TRUNC MOD "
              "QUOTIENT ABS SIGN SQRT SQRTPI POWER EXP LN LOG LOG10 PI RAND RANDBETWEEN FACT FACTDOUBLE COMBIN "
              "COMBINA PERMUT PERMUTATIONA GCD LCM EVEN ODD SIN COS TAN ASIN ACOS ATAN ATAN2 SINH COSH TANH "
              "ASINH ACOSH ATANH COT COTH CSC CSCH SEC SECH ACOT ACOTH DEGREES RADIANS ROMAN ARABIC BASE "
              "DECIMAL MMULT MDETERM MINVERSE MUNIT SERIESSUM MULTINOMIAL SUMIF SUMIFS COUNTIF COUNTIFS "
              "AVERAGEIF AVERAGEIFS MAXIFS MINIFS");
    EXPECT_EQ(stats::specs().front().name, "AVERAGE");
    // The registry's first entries are the maths rows, then the statistical ones.
    const std::span<const FnSpec> all = registry().specs();
    // Guards the fixed positions read below. The maths table has 86 rows, 0 to 85, so a new one
    // shifts the last two expectations.
    ASSERT_GE(all.size(), 88u);
    EXPECT_EQ(all[0].name, "SUM");
    EXPECT_EQ(all[85].name, "MINIFS");
    EXPECT_EQ(all[86].name, "AVERAGE");
}

TEST(MathsTable, CategoriesVolatilityAndShapes) {
    std::string compatibility;
    std::string statistical;
    std::string volatile_rows;
    // Each name is followed by a space, hence the trailing space in the expected strings, and the
    // names come in table order.
    for (const FnSpec& s : math::specs()) {
        if (s.category == Category::Compatibility) compatibility += std::string(s.name) + " ";
        if (s.category == Category::Statistical) statistical += std::string(s.name) + " ";
        if (s.volatile_) volatile_rows += std::string(s.name) + " ";
    }
    EXPECT_EQ(compatibility, "CEILING FLOOR ");
    EXPECT_EQ(statistical, "PERMUT PERMUTATIONA COUNTIF COUNTIFS AVERAGEIF AVERAGEIFS MAXIFS MINIFS ");
    EXPECT_EQ(volatile_rows, "RAND RANDBETWEEN ");

    // The length of kinds decides how many positions are checked. A max of UINT64_MAX means that
    // the row itself sets no upper limit.
    struct Case {
        std::string name;
        std::string kinds;  // of the first positions
        std::uint64_t min;
        std::uint64_t max;
    };
    const Case cases[] = {
        {"SUM", "000", 1, UINT64_MAX},
        {"SERIESSUM", "11100", 4, 4},
        {"SUMIF", "0100", 2, 3},
        {"COUNTIF", "0111", 2, 2},
        {"SUMIFS", "00101010", 3, UINT64_MAX},
        {"MINIFS", "00101010", 3, UINT64_MAX},
        {"COUNTIFS", "01010101", 2, UINT64_MAX},
        {"CEILING.MATH", "111", 1, 3},
        {"PI", "1", 0, 0},
        {"AVERAGE", "000", 1, UINT64_MAX},
        {"COUNT", "000", 1, UINT64_MAX},
    };
    for (const Case& c : cases) {
        const FnSpec* spec = lookup(c.name);
        ASSERT_NE(spec, nullptr) << c.name;
        // SUMIFS reads 00101010: the sum range, then pairs of range and criterion, with the
        // criteria at positions 2, 4 and 6. COUNTIFS has no sum range, so its criteria fall on 1,
        // 3 and 5.
        EXPECT_EQ(kinds(*spec, c.kinds.size()), c.kinds) << c.name;
        EXPECT_EQ(spec->min, c.min) << c.name;
        EXPECT_EQ(spec->max, c.max) << c.name;
    }
    // The alternating kinds cover every position up to the argument limit.
    EXPECT_EQ(lookup("SUMIFS")->arg_kinds.size(), 256u);
    // The same parity must hold at the far end: 254 is even, a criterion for SUMIFS and a range
    // for COUNTIFS, and 255 is the reverse.
    EXPECT_EQ(lookup("SUMIFS")->kind(254), LIFTED);
    EXPECT_EQ(lookup("SUMIFS")->kind(255), WHOLE);
    EXPECT_EQ(lookup("COUNTIFS")->kind(254), WHOLE);
    EXPECT_EQ(lookup("COUNTIFS")->kind(255), LIFTED);
}

TEST(MathsTable, SharedImplementations) {
    EXPECT_EQ(lookup("TRUNC")->func, lookup("ROUNDDOWN")->func);
    EXPECT_EQ(lookup("ISO.CEILING")->func, lookup("CEILING.PRECISE")->func);
    // Leaves out one name of each shared pair, so the remaining implementations must all differ.
    std::vector<Fn> others;
    for (const FnSpec& s : math::specs())
        if (s.name != "TRUNC" && s.name != "ISO.CEILING") others.push_back(s.func);
    // Sorting puts equal pointers side by side for adjacent_find. std::less gives pointers a total
    // order, which the built-in comparison doesn't promise.
    std::sort(others.begin(), others.end(), std::less<Fn>());
    EXPECT_EQ(std::adjacent_find(others.begin(), others.end()), others.end());
}
