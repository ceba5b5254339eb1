#include <gtest/gtest.h>

#include "controller_fixture.h"
#include "orlith_ui/tabs/status_logic.h"

namespace {

using namespace orlith_ui::tabs;
using orlith_core::date::DateSystem;

TEST(ZoomSteps, TensWithinTheLimits) {
    const struct {
        std::uint32_t zoom, in, out;
    } cases[] = {{105, 110, 100}, {100, 110, 90}, {400, 400, 390}, {10, 20, 10}, {15, 20, 10}, {395, 400, 390}};
    for (const auto& c : cases) {
        EXPECT_EQ(zoom_in(c.zoom), c.in) << c.zoom;
        EXPECT_EQ(zoom_out(c.zoom), c.out) << c.zoom;
    }
}

TEST(StatText, UnderTheActiveCellsFormat) {
    const struct {
        double value;
        const char* code;
        const char* text;
    } cases[] = {
        {1234, "General", "1,234"},  // no trailing point
        {1234.5, "General", "1,234.5"},
        {1.5, "0.00%", "150.00%"},
        {45000, "yyyy-mm-dd", "2023-03-15"},
        {-7, "General", "-7"},
        {12, "0.", "12"},  // every trailing point goes
    };
    for (const auto& c : cases) EXPECT_EQ(stat_text(c.value, c.code, DateSystem::D1900), c.text) << c.code;
}

TEST(StatTexts, OnlyThoseThatApply) {
    orlith_engine::display::Stats numbers{.count = 1, .numeric = 1, .sum = 7, .min = 7, .max = 7, .average = 7};
    EXPECT_EQ(stat_texts(numbers, "General", DateSystem::D1900),
              (std::vector<std::string>{"Sum: 7", "Count: 1", "Average: 7"}));
    orlith_engine::display::Stats texts;
    texts.count = 3;
    EXPECT_EQ(stat_texts(texts, "General", DateSystem::D1900), (std::vector<std::string>{"Count: 3"}));
    EXPECT_TRUE(stat_texts({}, "General", DateSystem::D1900).empty());
}

using StatusNotes = Controller;

TEST_F(StatusNotes, WorkbookNotesInOrder) {
    EXPECT_TRUE(status_notes(nullptr, true, false).empty());
    EXPECT_TRUE(status_notes(&doc(), false, false).empty());
    auto& wb = doc().wb.make_mut();
    wb.vba_project = std::vector<std::uint8_t>{1};
    wb.calc.mode = orlith_model::workbook::CalcMode::Manual;
    doc().calc.circular.push_back({0, {0, 0}});
    EXPECT_EQ(status_notes(&doc(), true, false),
              (std::vector<StatusNote>{{"Macros preserved (not executed)", true, false},
                                       {"Calculate", false, true},
                                       {"Circular References: Sheet1!A1", true, false},
                                       {"Select destination and press Enter or choose Paste", false, true}}));
    // The paste hint hides while an entry is open; a cell on a sheet gone shows without its name.
    doc().calc.circular.front().sheet = 9;
    const auto notes = status_notes(&doc(), true, true);
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[2].text, "Circular References: !A1");
}

}  // namespace
