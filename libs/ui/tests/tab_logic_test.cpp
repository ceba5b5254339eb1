#include <gtest/gtest.h>

#include <cmath>

#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/tabs/tab_logic.h"

namespace {

using namespace orlith_ui::tabs;
namespace sheet = orlith_model::sheet;
namespace style = orlith_model::style;

orlith_model::workbook::Workbook three_sheets() {
    auto wb = orlith_model::workbook::Workbook::make();
    wb.sheet_mut(0)->name = "A";
    wb.sheets.emplace_back(sheet::Sheet::make("B"));
    wb.sheets.emplace_back(sheet::Sheet::make("C"));
    wb.sheet_mut(1)->visibility = sheet::Visibility::Hidden;
    return wb;
}

TEST(TabEntries, HiddenSheetsGetNoTabButCountInIndexes) {
    auto wb = three_sheets();
    wb.active_sheet = 2;
    wb.sheet_mut(2)->tab_color = style::Color::Rgb(0x123456);
    const auto entries = tab_entries(wb);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0], (TabEntry{0, "A", std::nullopt, false}));
    EXPECT_EQ(entries[1], (TabEntry{2, "C", style::RgbTriple{0x12, 0x34, 0x56}, true}));
    const auto items = navigator_items(wb);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0], (std::pair<std::string, std::string>{"0", "A"}));
    EXPECT_EQ(items[1], (std::pair<std::string, std::string>{"2", "C"}));
}

TEST(TabEntries, HiddenActiveSheetLeavesNoTabActive) {
    auto wb = three_sheets();
    wb.active_sheet = 1;
    for (const auto& e : tab_entries(wb)) EXPECT_FALSE(e.active) << e.name;
}

TEST(TabRgb, ColourKinds) {
    const style::Theme theme;
    EXPECT_EQ(tab_rgb(std::nullopt, theme), std::nullopt);
    EXPECT_EQ(tab_rgb(style::Color::Auto(), theme), std::nullopt);
    EXPECT_EQ(tab_rgb(style::Color::Rgb(0xFF8000), theme), (style::RgbTriple{0xFF, 0x80, 0x00}));
    // A theme index past the twelve colours starts from black; a darkening tint keeps it black.
    EXPECT_EQ(tab_rgb(style::Color::Theme(14, -250), theme), style::apply_tint({0, 0, 0}, -0.25));
    EXPECT_EQ(tab_rgb(style::Color::Theme(14, 500), theme), style::apply_tint({0, 0, 0}, 0.5));
}

TEST(RevealKey, ChangesWithEachInput) {
    const std::vector<TabEntry> tabs{{0, "A", std::nullopt, true}, {2, "C", std::nullopt, false}};
    const auto base = reveal_key(0, 7, tabs, 300);
    EXPECT_EQ(base, reveal_key(0, 7, tabs, 300));
    EXPECT_NE(base, reveal_key(2, 7, tabs, 300));
    EXPECT_NE(base, reveal_key(0, 8, tabs, 300));
    EXPECT_NE(base, reveal_key(0, 7, tabs, 300.5f));
    auto renamed = tabs;
    renamed[1].name = "D";
    EXPECT_NE(base, reveal_key(0, 7, renamed, 300));
    auto coloured = tabs;
    coloured[1].color = style::RgbTriple{};
    EXPECT_NE(base, reveal_key(0, 7, coloured, 300));
    const std::vector<TabEntry> split{{0, "ab", std::nullopt, false}, {1, "c", std::nullopt, false}};
    const std::vector<TabEntry> joined{{0, "a", std::nullopt, false}, {1, "bc", std::nullopt, false}};
    EXPECT_NE(reveal_key(0, 1, split, 10), reveal_key(0, 1, joined, 10));
}

TEST(DragTarget, CountsTabWidthsFromTheCentre) {
    struct Case {
        std::uint64_t index;
        float pointer_x;
        std::optional<std::uint64_t> to;
    };
    // A tab 80 wide centred at 100.
    const Case cases[] = {
        {3, 100, std::nullopt},   {3, 139, std::nullopt}, {3, 61, std::nullopt},  // under half a width
        {3, 140, 4},              {3, 60, 2},                                       // exactly half: away from zero
        {3, 260, 5},              {0, 20, 0},             {0, -500, 0},           // never below the first
        {3, 100 + 80 * 10, 13},                                                       // past the end is the caller's
        {3, std::nanf(""), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(drag_target(c.index, c.pointer_x, 100, 80), c.to) << c.index << " at " << c.pointer_x;
    EXPECT_EQ(drag_target(3, 200, 100, 0), std::nullopt);
    EXPECT_EQ(drag_target(3, 3e38f, 100, 1e-30f), 0x1p53);
}

TEST(WheelMotion, KeepsTheLargerComponent) {
    EXPECT_EQ(wheel_motion(0, -3), -3);
    EXPECT_EQ(wheel_motion(5, -3), 5);
    EXPECT_EQ(wheel_motion(-2, 2), 2);  // a tie takes the vertical
    EXPECT_EQ(wheel_motion(0, 0), 0);
}

}  // namespace
