#include <gtest/gtest.h>

#include <vector>

#include "orlith_ui/grid/header_commands.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Axis;
using orlith_ui::grid::Command;
using orlith_ui::grid::Geo;
namespace gesture = orlith_ui::grid::gesture;

std::vector<RangeRef> ranges(std::initializer_list<const char*> texts) {
    std::vector<RangeRef> out;
    // The texts must be valid ranges, because the parse result is dereferenced straight away.
    for (const char* t : texts) out.push_back(*RangeRef::parse(t));
    return out;
}

TEST(GridHeaderCommands, AutofitTheSelectionOrTheLineAlone) {
    struct Case {
        std::vector<RangeRef> selected;
        Axis axis;
        std::uint32_t line;
        Command command;
    };
    const Case cases[] = {
        {ranges({"B:D"}), Axis::Columns, 1, {"home.autofitColumnWidth", nlohmann::json::object()}},
        {ranges({"A1"}), Axis::Columns, 1, {"home.autofitColumnWidth", {{"cols", "B:B"}}}},
        {ranges({"B1:D9"}), Axis::Columns, 2, {"home.autofitColumnWidth", {{"cols", "C:C"}}}},
        {ranges({"A1", "3:6"}), Axis::Rows, 4, {"home.autofitRowHeight", nlohmann::json::object()}},
        {ranges({"3:6"}), Axis::Rows, 6, {"home.autofitRowHeight", {{"rows", "7:7"}}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::autofit_command(c.selected, c.axis, c.line), c.command) << c.command.params;
}

TEST(GridHeaderCommands, LiveResizeShowsTheSizeAndSetsItOnTheSelection) {
    struct Case {
        bool columns;
        std::vector<RangeRef> selected;
        std::uint32_t line;
        float moved;  // points from the press
        const char* toast;
        Command command;
    };
    const Case cases[] = {
        {true, ranges({"A1"}), 3, 0, "Width: 8.43 (64 pixels)", {"home.columnWidth", {{"cols", "D:D"}, {"width", 64}}}},
        {true, ranges({"B:E", "A1"}), 3, -43.2f, "Width: 0.83 (10 pixels)",
         {"home.columnWidth", {{"cols", "B:E,A1"}, {"width", 10}}}},
        {true, ranges({"A1"}), 3, -100, "Width: 0.00 (0 pixels)", {"home.columnWidth", {{"cols", "D:D"}, {"width", 0}}}},
        {false, ranges({"A1"}), 4, 0, "Height: 15.00 (20 pixels)", {"home.rowHeight", {{"rows", "5:5"}, {"height", 20}}}},
        {false, ranges({"3:9"}), 4, 0.4f, "Height: 15.38 (21 pixels)", {"home.rowHeight", {{"rows", "3:9"}, {"height", 21}}}},
    };
    for (const Case& c : cases) {
        // The gesture holds the line, the pointer position at the press (100) and the size in
        // pixels at that moment. The step works from the current pointer position, hence 100 +
        // moved.
        auto step = c.columns ? orlith_ui::grid::resize_column_step(gesture::ResizeColumn{c.line, 100, 64}, c.selected,
                                                                    100 + c.moved, 0.8f)
                              : orlith_ui::grid::resize_row_step(gesture::ResizeRow{c.line, 100, 20}, c.selected,
                                                                 100 + c.moved, 0.8f);
        EXPECT_EQ(step.toast, c.toast);
        EXPECT_EQ(step.command, c.command) << c.toast;
    }
}

TEST(GridHeaderCommands, MovingColumnsTargetsTheHalfUnderThePointer) {
    Sheet s = Sheet::make("S");
    Geo g = Geo::make(s, {{10, 20}, {810, 420}}, 0, 0);
    RangeRef b_c = *RangeRef::parse("B:C");
    // Left edge of D, the first column after the source B:C. Columns are 51.2 points wide, so an
    // offset of 10 falls in the left half and 30 in the right half.
    float d_left = g.x(3);
    struct Case {
        float x;
        bool valid;
        std::uint32_t target;
    };
    // The left half of a column targets the gap before it and the right half the gap after it.
    // Targets 2 and 3 would leave B:C where it is, so the step still reports them but marks them
    // invalid.
    const Case cases[] = {
        {d_left + 10, false, 3},  // right after the source
        {d_left + 30, true, 4},
        {g.x(1) + 30, false, 2},  // inside
        {g.x(0) + 10, true, 0},
        {0, true, 0},             // left of the cells: clamped to column A
    };
    for (const Case& c : cases) {
        auto move = orlith_ui::grid::move_columns_step(g, s, b_c, c.x);
        EXPECT_EQ(move.valid, c.valid) << c.x;
        EXPECT_EQ(move.target, c.target) << c.x;
    }
    EXPECT_EQ(orlith_ui::grid::move_columns_command(orlith_ui::grid::move_columns_step(g, s, b_c, d_left + 30)),
              (Command{"sheet.moveColumns", {{"cols", "B:C"}, {"before", 4}}}));
    // An invalid step must give no command at all, so that a drop beside the source changes
    // nothing.
    EXPECT_EQ(orlith_ui::grid::move_columns_command(orlith_ui::grid::move_columns_step(g, s, b_c, d_left + 10)),
              std::nullopt);
}

TEST(GridHeaderCommands, FreezeHandleDropsFreezeAtTheFirstFreeCell) {
    struct Case {
        gesture::Freeze freeze;
        std::uint32_t rows, cols;  // frozen now
        std::optional<Command> command;
    };
    // The cell is the first one right of and below the frozen area, built from the dragged count
    // and the unchanged count of the other axis: 2 columns with 3 rows gives C4. Dragging the rows
    // to 0 with no frozen columns gives A1. The last gesture is inactive, so its boundary of 5 is
    // ignored.
    const Case cases[] = {
        {{true, true, 2}, 3, 2, std::nullopt},  // the count it already has
        {{true, true, 2}, 3, 0, Command{"view.freezePanes", {{"cell", "C4"}}}},
        {{false, true, 3}, 0, 2, Command{"view.freezePanes", {{"cell", "C4"}}}},
        {{false, true, 0}, 3, 0, Command{"view.freezePanes", {{"cell", "A1"}}}},
        {{true, false, 5}, 0, 0, std::nullopt},  // never dragged
    };
    for (const Case& c : cases)
        EXPECT_EQ(orlith_ui::grid::freeze_command(c.freeze, c.rows, c.cols), c.command) << c.freeze.boundary;
}

}  // namespace
