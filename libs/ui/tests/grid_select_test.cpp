#include <gtest/gtest.h>

#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/grid/select_commands.h"
#include "orlith_ui/grid/select_ranges.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::selection::Selection;
using orlith_ui::grid::LastClick;
using orlith_ui::grid::Zone;

RangeRef range(const char* a1) { return *RangeRef::parse(a1); }
CellRef cell(const char* a1) { return *CellRef::parse(a1); }

Selection selection(std::initializer_list<const char*> ranges, const char* active, const char* anchor) {
    Selection s = Selection::at(cell(active));
    s.anchor = cell(anchor);
    s.ranges.clear();
    for (const char* r : ranges) s.ranges.push_back(range(r));
    return s;
}

TEST(GridSelect, SelectRangesTogglesWithCommandAndKeepsTheLastRange) {
    struct Case {
        std::vector<RangeRef> current;
        const char* range;
        bool additive;
        json params;
    };
    const Case cases[] = {
        {{range("A1")}, "C3", false, {{"range", "C3"}, {"active", "C3"}}},
        {{range("C3")}, "C3", true, {{"range", "C3"}, {"active", "C3"}}},  // the only range stays
        {{range("A1"), range("C3"), range("E5")}, "C3", true, {{"range", "A1,E5"}}},
        {{range("A1")}, "C3", true, {{"range", "A1,C3"}, {"active", "C3"}}},
        {{range("A1")}, "B:C", true, {{"range", "A1,B:C"}, {"active", "C3"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::select_ranges_params(c.current, range(c.range), c.additive, cell("C3")), c.params)
            << c.params;
}

TEST(GridSelect, ShiftPressLeavesOneRangeAndShiftDragReplacesTheLast) {
    Selection three = selection({"A1", "C3:D4", "F6:G7"}, "F6", "F6");
    EXPECT_EQ(orlith_ui::grid::shift_press_params(three, cell("H9")), (json{{"range", "F6:H9"}, {"active", "F6"}}));
    EXPECT_EQ(orlith_ui::grid::extend_params(three, cell("E2")),
              (json{{"range", "A1,C3:D4,E2:F6"}, {"active", "F6"}}));
    EXPECT_EQ(orlith_ui::grid::extend_params(three, cell("F6")), (json{{"range", "A1,C3:D4,F6"}, {"active", "F6"}}));
}

TEST(GridSelect, DoubleClickIsTheSameCellWithin450MsWithNothingMovedBetween) {
    const auto press = [](const char* at, double time, std::uint64_t document = 1, std::uint64_t sheet = 0,
                          const char* selected = "C3") {
        const CellRef c = cell(at);
        return LastClick{c.row, c.col, time, document, sheet, Selection::at(cell(selected))};
    };
    const std::optional<LastClick> last = press("C3", 1000);
    struct Case {
        std::optional<LastClick> last;
        LastClick now;
        bool shift;
        bool double_click;
    };
    const Case cases[] = {
        {last, press("C3", 1449), false, true},
        {last, press("C3", 1450), false, false},
        {last, press("C4", 1100), false, false},
        {last, press("C3", 1100), true, false},
        {std::nullopt, press("C3", 1100), false, false},
        {last, press("C3", 1100, 1, 0, "C4"), false, false},  // the selection moved in between
        {last, press("C3", 1100, 2), false, false},           // another workbook
        {last, press("C3", 1100, 1, 1), false, false},        // another sheet
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::is_double_click(c.last, c.now, c.shift), c.double_click)
            << c.now.row << "," << c.now.col << " " << c.now.time_ms;
}

TEST(GridSelect, SecondaryClickSelectsOnlyOutsideTheSelection) {
    Selection sel = selection({"B2:C3", "E:F"}, "B2", "B2");
    struct Case {
        Zone zone;
        const char* at;
        std::optional<json> params;
    };
    const Case cases[] = {
        {Zone::Cells, "C3", std::nullopt},
        {Zone::Cells, "D3", json{{"cell", "D3"}}},
        {Zone::ColumnHeaders, "F1", std::nullopt},
        {Zone::ColumnHeaders, "C1", json{{"range", "C:C"}}},  // B2:C3 is not the whole column
        {Zone::RowHeaders, "A5", json{{"range", "5:5"}}},
        {Zone::Corner, "A1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::secondary_click_params(sel, c.zone, cell(c.at)), c.params) << c.at;
}

class GridSelectRanges : public Controller {};

TEST_F(GridSelectRanges, CommandClickOnOneOfSeveralRangesRemovesIt) {
    ASSERT_TRUE(app.session.run("selection.set", {{"range", "A1,C3,E5"}, {"active", "E5"}}));
    orlith_ui::grid::select_ranges(app, range("C3"), true, 2, 2);
    EXPECT_EQ(doc().sel.a1(), "A1,E5");
    orlith_ui::grid::select_ranges(app, range("B:C"), false, 0, 1);
    EXPECT_EQ(doc().sel.a1(), "B:C");
    EXPECT_EQ(doc().sel.active, cell("B1"));
}

}  // namespace
