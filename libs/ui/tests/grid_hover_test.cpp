/*
 * Checks which cursor, tooltip and cell the grid reports for a pointer position. Both tests build
 * a Geo and a SelectionFrame for the same sheet and selection and hand them to hover_at together
 * with the gesture in progress and the editing state. The first test covers which target wins
 * where several overlap, the second the reported cell and the freeze handle flag.
 */
#include <gtest/gtest.h>

#include "orlith_ui/grid/hover.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::selection::Selection;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::FILL_TIP;
using orlith_ui::grid::Geo;
using orlith_ui::grid::GridGesture;
using orlith_ui::grid::SelectionFrame;
using orlith_ui::gui::Cursor;
using orlith_ui::gui::Vec2;

// Cells from (38, 41), columns 51.2 and rows 16 points; B2:C3 selected, as whole columns B:C in `columns`.
constexpr float L = 38, T = 41, W = 51.2f, H = 16;

TEST(GridHover, CursorAndTipFollowWhatLiesUnderThePointer) {
    Sheet s = Sheet::make("S");
    Geo g = Geo::make(s, {{10, 20}, {810, 420}}, 0, 0);
    Selection cells = Selection::at({1, 1});
    cells.ranges = {*RangeRef::parse("B2:C3")};
    Selection columns = Selection::at({0, 1});
    columns.ranges = {*RangeRef::parse("B:C")};
    struct Case {
        const char* what;
        // Points at one of the two local selections above, which outlive the table.
        const Selection* selection;
        Vec2 at;
        bool editing;
        GridGesture gesture;
        Cursor cursor;
        std::optional<std::string_view> tip;
    };
    // Nothing is frozen, so the freeze handles sit at the start of the cells and win over the
    // headers there. A running freeze drag keeps its resize cursor even over plain cells. While
    // editing, the fill handle and the border give way to the cell cursor. The header cases aim at
    // the middle of a column, 25.6 points from its edges, to stay clear of the 4 point resize
    // tolerance.
    const Case cases[] = {
        {"freeze columns", &cells, {L + 1, T - 20}, false, {}, Cursor::ResizeHorizontal, "Drag to freeze columns"},
        {"freeze rows", &cells, {L - 27, T + 2}, false, {}, Cursor::ResizeVertical, "Drag to freeze rows"},
        {"freezing", &cells, {L + 300, T + 200}, false, GridGesture{orlith_ui::grid::gesture::Freeze{false, true, 3}},
         Cursor::ResizeVertical, std::nullopt},
        {"column edge", &cells, {L + W + 3, T - 5}, false, {}, Cursor::ResizeHorizontal, std::nullopt},
        {"row edge", &cells, {L - 5, T + H - 2}, false, {}, Cursor::ResizeVertical, std::nullopt},
        {"fill handle", &cells, {L + 3 * W + 1, T + 3 * H + 1}, false, {}, Cursor::Crosshair, FILL_TIP},
        {"fill handle while editing", &cells, {L + 3 * W + 1, T + 3 * H + 1}, true, {}, Cursor::Cell, std::nullopt},
        {"border", &cells, {L + W + 1, T + 2 * H}, false, {}, Cursor::Move, std::nullopt},
        {"border while editing", &cells, {L + W + 1, T + 2 * H}, true, {}, Cursor::Cell, std::nullopt},
        {"inside", &cells, {L + 1.5f * W, T + 2 * H}, false, {}, Cursor::Cell, std::nullopt},
        {"selected column header", &columns, {L + 1.5f * W, T - 5}, false, {}, Cursor::Move, std::nullopt},
        {"other column header", &columns, {L + 3.5f * W, T - 5}, false, {}, Cursor::Default, std::nullopt},
    };
    for (const Case& c : cases) {
        // The frame is built from the same selection that hover_at receives, so the border and the
        // selected headers agree.
        SelectionFrame frame = SelectionFrame::make(g, s, *c.selection);
        auto hover = orlith_ui::grid::hover_at(g, s, frame, *c.selection, c.gesture, c.at, {c.editing, false});
        EXPECT_EQ(hover.cursor, c.cursor) << c.what;
        EXPECT_EQ(hover.tooltip, c.tip) << c.what;
    }
}

TEST(GridHover, HoverCellIsTheCellUnderThePointerOverCellsOnly) {
    Sheet s = Sheet::make("S");
    Geo g = Geo::make(s, {{10, 20}, {810, 420}}, 0, 0);
    Selection sel = Selection::at({0, 0});
    SelectionFrame frame = SelectionFrame::make(g, s, sel);
    // Uses no gesture and default flags, so the result depends on the position alone.
    auto over = [&](Vec2 at) { return orlith_ui::grid::hover_at(g, s, frame, sel, {}, at, {}); };
    // Two and a half columns across and four and a half rows down is the middle of C5, which is
    // row 4 and column 2 counted from 0.
    EXPECT_EQ(over({L + 2.5f * W, T + 4.5f * H}).cell, (CellRef{4, 2}));
    EXPECT_EQ(over({L + 2.5f * W, T - 5}).cell, std::nullopt);
    // The handle exists even with no panes frozen, since that is where a first freeze is dragged
    // from.
    EXPECT_TRUE(over({L, T - 20}).on_freeze_handle);
}

}  // namespace
