#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orlith_functions/registry.h"
#include "values.h"

using namespace orlith_functions;
using namespace test;

namespace {

Value arg_count(std::span<const Arg> args, orlith_functions::Ctx&) { return number(static_cast<double>(args.size())); }
Value second_sum(std::span<const Arg>, orlith_functions::Ctx&) { return txt("second SUM"); }

constexpr std::uint8_t K0[] = {WHOLE};
constexpr std::uint64_t OPEN = UINT64_MAX;

constexpr FnSpec MATH[] = {
    {"SUM", K0, "SUM(number1, ...)", "Adds.", 1, OPEN, arg_count, Category::MathTrig, false},
    {"PI", K0, "PI()", "Pi.", 0, 0, arg_count, Category::MathTrig, false},
    {"\u00c9CART", K0, "\u00c9CART()", "Non-ASCII name.", 0, 0, arg_count, Category::Statistical, false},
};
constexpr FnSpec ARRAYS[] = {
    {"SORT", K0, "SORT(array, ...)", "Sorts.", 1, 4, arg_count, Category::Lookup, false},
    {"SUM", K0, "SUM()", "A later row of a taken name.", 0, OPEN, second_sum, Category::MathTrig, false},
};

const Registry& small() {
    static const Registry r{MATH, ARRAYS};
    return r;
}

}  // namespace

TEST(Registry, LookupNormalisesTheWrittenName) {
    struct Case {
        std::string written;
        std::string found;  // "" for none
    };
    const Case cases[] = {
        {"SUM", "SUM"},
        {"sum", "SUM"},
        {" Sum ", "SUM"},
        {"\u00a0sum\u3000", "SUM"},  // Unicode white space
        {"_xlfn.SUM", "SUM"},
        {"_XLFN._XLWS.SORT", "SORT"},
        {"_xlws._xlfn._xlfn.sort", "SORT"},
        {"_XLFN.", ""},
        {"", ""},
        {"_xludf.SUM", ""},
        {"SU M", ""},
        {"SUMX", ""},
        {"\u00c9cart", "\u00c9CART"},  // ASCII letters upper-cased, É kept
        {"\u00e9cart", ""},            // é is not upper-cased
    };
    for (const Case& c : cases) {
        const FnSpec* spec = small().lookup(c.written);
        EXPECT_EQ(spec ? std::string(spec->name) : "", c.found) << c.written;
    }
}

TEST(Registry, KeepsFamilyOrderAndTheFirstRowOfAName) {
    std::vector<std::string_view> names;
    for (const FnSpec& s : small().specs()) names.push_back(s.name);
    EXPECT_EQ(names, (std::vector<std::string_view>{"SUM", "PI", "\u00c9CART", "SORT", "SUM"}));
    EXPECT_EQ(small().lookup("SUM"), &small().specs()[0]);
    EXPECT_EQ(Registry{}.lookup("SUM"), nullptr);
    EXPECT_EQ(lookup("_xludf.NOTHING"), nullptr);
}

TEST(Registry, CallChecksTheArgumentCount) {
    struct Case {
        std::string name;
        std::size_t args;
        std::string result;
    };
    const Case cases[] = {
        {"SUM", 255, "255"},       {"SUM", 256, "#VALUE!"},  // 255 is a limit even with an open maximum
        {"SUM", 0, "#VALUE!"},     {"PI", 0, "0"},
        {"PI", 1, "#VALUE!"},      {"SORT", 4, "4"},
        {"SORT", 5, "#VALUE!"},
    };
    test::Ctx ctx;
    for (const Case& c : cases) {
        const std::vector<Arg> args(c.args, written(number(1)));
        EXPECT_EQ(show(call(*small().lookup(c.name), args, ctx)), c.result) << c.name << " with " << c.args;
    }
}
