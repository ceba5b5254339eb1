/*
 * Checks how positions on the grid become fill and move commands. Targets are worked out first
 * from plain references and then turned into commands, so no window or session is needed. The
 * fill-down cases build small sheets whose neighbouring column decides how far the fill runs. A
 * gesture that would change nothing gives an empty result instead of a command.
 */
#include <gtest/gtest.h>

#include "orlith_ui/grid/fill.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Command;
using nlohmann::json;

// The parse result is dereferenced unchecked, so a1 has to be a valid reference.
RangeRef range(const char* a1) { return *RangeRef::parse(a1); }
CellRef cell(const char* a1) { return *CellRef::parse(a1); }

TEST(GridFill, FillTargetFollowsTheFartherDirection) {
    struct Case {
        const char* pointer;
        const char* target;
    };
    // From B2:C3, A10 lies seven rows below but one column left, so the fill goes down and keeps
    // columns B:C.
    const Case cases[] = {
        {"F3", "B2:F3"}, {"A10", "B2:C10"}, {"E5", "B2:C5"},  // a diagonal tie fills down
        {"A2", "A2:C3"}, {"C1", "B1:C3"},  {"C2", "B2:C3"},  // inside: the source
    };
    for (const Case& c : cases) {
        CellRef p = cell(c.pointer);
        EXPECT_EQ(orlith_ui::grid::fill_target(range("B2:C3"), p.row, p.col).a1(), c.target) << c.pointer;
    }
}

TEST(GridFill, DropOfTheFillHandleSendsAutoFill) {
    EXPECT_EQ(orlith_ui::grid::fill_command(range("B2:C3"), range("B2:C3"), false), std::nullopt);
    EXPECT_EQ(orlith_ui::grid::fill_command(range("B2:C3"), range("B2:F3"), false),
              (Command{"edit.autoFill", {{"source", "B2:C3"}, {"target", "B2:F3"}, {"mode", "series"}}}));
    EXPECT_EQ(orlith_ui::grid::fill_command(range("B2:C3"), range("B2:F3"), true)->params["mode"], "alternate");
}

TEST(GridFill, FillDownRunsAlongTheGuideColumn) {
    using orlith_core::value::Value;
    using orlith_model::cell::Cell;
    using orlith_model::cell::Formula;
    using orlith_model::cell::FormulaRef;
    // Rows are numbered as in A1 notation, while set_value counts from 0.
    auto column_a = [](std::initializer_list<int> rows) {
        Sheet s = Sheet::make("S");
        for (int r : rows) s.set_value(static_cast<std::uint32_t>(r - 1), 0, Value::number(r));
        return s;
    };
    auto down = [](const Sheet& s, const char* source) {
        auto command = orlith_ui::grid::fill_down_command(s, range(source));
        return command ? command->params.dump() : std::string("none");
    };
    // The gap at A7 ends the run at A6, so the value in A8 has no effect.
    Sheet filled = column_a({2, 3, 4, 5, 6, 8});
    EXPECT_EQ(down(filled, "B2"), json({{"source", "B2"}, {"target", "B2:B6"}}).dump());
    EXPECT_EQ(down(column_a({2, 4, 5}), "B2"), "none");  // A3 empty
    // A source in column A follows column B.
    Sheet right = Sheet::make("S");
    // Fills B2:B4 and leaves B1 empty: the scan starts in the row below the source.
    for (std::uint32_t r = 1; r < 4; ++r) right.set_value(r, 1, Value::number(1));
    EXPECT_EQ(down(right, "A1"), json({{"source", "A1"}, {"target", "A1:A4"}}).dump());

    // A formula whose value is empty stops the scan.
    Sheet formula = column_a({2, 3, 5});
    // Row index 3 is A4, so the run ends at A3 although A5 holds a value.
    formula.set_cell(3, 0, Cell{Value{}, FormulaRef(Formula::make("=Z1")), 0});
    EXPECT_EQ(down(formula, "B2"), json({{"source", "B2"}, {"target", "B2:B3"}}).dump());
    // Spilled values carry it on where no cell is stored.
    Sheet spilled = column_a({2});
    auto three = orlith_core::value::Array::column({Value::number(1), Value::number(2), Value::number(3)});
    // The formula sits in A3 and its array covers A3:A5; A4 and A5 exist in the spill record
    // alone.
    spilled.set_cell(2, 0, Cell{Value::number(1), FormulaRef(Formula::make("=SEQUENCE(3)")), 0});
    ASSERT_TRUE(spilled.spill_ranges.make_mut().set(CellRef{2, 0}, orlith_core::Shared(three)));
    EXPECT_EQ(down(spilled, "B2"), json({{"source", "B2"}, {"target", "B2:B5"}}).dump());
}

TEST(GridFill, MovingCellsCutsThenPastesAtTheNewTopLeft) {
    RangeRef source = range("B2:C3");
    // C3 to E7 is two columns and four rows, and the same offset takes the top-left B2 to D6.
    CellRef target = orlith_ui::grid::move_target(source, cell("C3"), cell("E7"));
    EXPECT_EQ(target, cell("D6"));
    auto commands = orlith_ui::grid::move_commands(source, target);
    ASSERT_TRUE(commands);
    EXPECT_EQ(commands->first, (Command{"edit.cut", {{"range", "B2:C3"}}}));
    EXPECT_EQ(commands->second, (Command{"edit.paste", {{"at", "D6"}}}));
    EXPECT_EQ(orlith_ui::grid::move_commands(source, orlith_ui::grid::move_target(source, cell("C3"), cell("C3"))),
              std::nullopt);
    // Dragged past the sheet's start, the block stops at A1.
    EXPECT_EQ(orlith_ui::grid::move_target(source, cell("C3"), cell("A1")), cell("A1"));
}

}  // namespace
