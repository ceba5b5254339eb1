/*
 * Checks that themes() holds seven entries with distinct names and colors within 24 bits, and that
 * the first has the name and colors of a default-constructed Theme.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>

#include "orlith_engine/cmd/view.h"
#include "orlith_model/style/theme.h"

using orlith_engine::cmd::view::themes;

TEST(BuiltinThemes, TheFirstIsANewWorkbooksThemeAndNamesAreDistinct) {
    ASSERT_EQ(themes().size(), 7u);
    const orlith_model::style::Theme fresh;
    EXPECT_EQ(themes()[0].name, fresh.name.view());
    EXPECT_EQ(themes()[0].colors, fresh.colors);
    std::set<std::string_view> names;
    for (const auto& theme : themes()) {
        EXPECT_TRUE(names.insert(theme.name).second) << theme.name;
        for (const std::uint32_t color : theme.colors) EXPECT_LE(color, 0xFFFFFFu) << theme.name;
    }
}
