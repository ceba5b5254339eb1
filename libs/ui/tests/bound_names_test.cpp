/*
 * Checks the registry of bound font names and the lists behind the font pickers: which names count
 * as bound after each installed set, and which families are offered. The bound set outlives a
 * call, so the steps of the first test depend on their order.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "orlith_ui/fonts.h"

namespace fonts = orlith_ui::fonts;

TEST(BoundNames, NothingIsBoundUntilASetIsInstalledAndEachSetReplacesTheLast) {
    EXPECT_FALSE(fonts::is_bound("ui"));
    EXPECT_FALSE(fonts::is_bound("cell"));

    // The repeated "ui" shows that a set may name a font twice.
    const std::vector<std::string> first = {"ui", "cell", "ui"};
    fonts::set_bound(first);
    EXPECT_TRUE(fonts::is_bound("ui"));
    EXPECT_TRUE(fonts::is_bound("cell"));
    EXPECT_FALSE(fonts::is_bound("Cell"));  // exact text

    const std::vector<std::string> second = {"mono"};
    fonts::set_bound(second);
    EXPECT_FALSE(fonts::is_bound("ui"));
    EXPECT_TRUE(fonts::is_bound("mono"));

    // An empty set unbinds everything, which also leaves no names behind for tests that run later.
    fonts::set_bound({});
    EXPECT_FALSE(fonts::is_bound("mono"));
}

TEST(FontPickers, OfferTheBuiltInNamesInOrderAndNothingFromTheAbsentCatalog) {
    const std::vector<std::string_view> expected = {
        "Aptos",    "Aptos Narrow", "Arial",     "Calibri", "Cambria",        "Candara",
        "Consolas", "Courier New",  "Garamond",  "Georgia", "Helvetica",      "Helvetica Neue",
        "Segoe UI", "Tahoma",       "Times New Roman", "Trebuchet MS", "Verdana"};
    EXPECT_EQ(std::vector<std::string_view>(fonts::families().begin(), fonts::families().end()), expected);
    const std::vector<std::string> names = {"Arial"};
    EXPECT_TRUE(fonts::installed_among(names).empty());
}
