/*
 * Checks the list returned by `function_list()` as a whole, for its order and the shape of its
 * entries, and then through a few known functions whose category or signature is fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "orlith_engine/cmd/formulas.h"

namespace {

using orlith_engine::cmd::formulas::function_list;

TEST(FunctionList, IsSortedByNameBytesWithEveryNameOnce) {
    const auto list = function_list();
    ASSERT_FALSE(list.empty());
    // Strictly less, not less or equal, between neighbours proves both the order and that no name
    // occurs twice.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LT(list[i - 1]["name"].get<std::string>(), list[i]["name"].get<std::string>()) << "at " << i;
    const auto position = [&](std::string_view name) {
        return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e["name"] == name; }) - list.begin();
    };
    // A name sorts before a longer one that begins with it, so the dotted variant comes later.
    EXPECT_LT(position("FORECAST"), position("FORECAST.ETS"));
    for (const auto& e : list)
        for (const char* key : {"name", "category", "signature", "description"})
            EXPECT_TRUE(e[key].is_string()) << e.dump();
}

TEST(FunctionList, AddsTheEvaluatorsOwnFunctionsOnlyWhereTheRegistryLacksThem) {
    const auto list = function_list();
    const auto find = [&](std::string_view name) {
        return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e["name"] == name; });
    };
    ASSERT_NE(find("LET"), list.end());
    EXPECT_EQ((*find("LET"))["category"], "Logical");
    EXPECT_EQ((*find("LET"))["signature"], "LET(name1, value1, ..., calculation)");
    ASSERT_NE(find("ISOMITTED"), list.end());
    EXPECT_EQ((*find("ISOMITTED"))["category"], "Information");
    // IF must appear once even if more than one source of functions knows it.
    EXPECT_EQ(std::count_if(list.begin(), list.end(), [](const auto& e) { return e["name"] == "IF"; }), 1);
    EXPECT_EQ((*find("SUM"))["signature"], "SUM(number1, [number2], ...)");
}

}  // namespace
