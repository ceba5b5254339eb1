/*
 * Builds line maps from short records and checks the groups and the highest level that the outline
 * functions derive from them.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>

#include "orlith_engine/outline.h"

namespace {

using orlith_engine::outline::OutlineGroup;
using orlith_model::features::LineInfo;
using orlith_model::features::LineMap;

// (line, level, hidden) records.
LineMap lines(std::initializer_list<std::tuple<std::uint32_t, std::uint8_t, bool>> records) {
    LineMap map;
    for (auto [i, level, hidden] : records) {
        LineInfo info;
        info.outline = level;
        info.hidden = hidden;
        map[i] = info;
    }
    return map;
}

TEST(OutlineGroups, NestedRunsCloseDeepestFirstAndGapsSplitGroups) {
    LineMap map = lines({{1, 1, false}, {2, 2, true}, {3, 2, true}, {4, 0, false}, {5, 1, true}, {7, 9, true}});
    std::vector<OutlineGroup> expected{
        {2, 3, 2, true}, {1, 3, 1, false}, {5, 5, 1, true}, {7, 7, 7, true}, {7, 7, 6, true},
        {7, 7, 5, true}, {7, 7, 4, true},  {7, 7, 3, true},  {7, 7, 2, true}, {7, 7, 1, true},
    };
    EXPECT_EQ(orlith_engine::outline::groups(map), expected);
    EXPECT_EQ(orlith_engine::outline::max_level(map), 7);
}

TEST(OutlineGroups, NoGroupedLinesGiveNothing) {
    LineMap map = lines({{3, 0, true}});
    EXPECT_TRUE(orlith_engine::outline::groups(map).empty());
    EXPECT_EQ(orlith_engine::outline::max_level(map), 0);
    EXPECT_EQ(orlith_engine::outline::max_level(LineMap{}), 0);
}

}  // namespace
