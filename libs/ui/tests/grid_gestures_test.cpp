/*
 * Drives the grid with mouse gestures and checks the selection, the editor, the scroll position
 * and the commands that reach the engine. The helpers turn a cell name into a point by means of
 * the last frame's geometry, queue pointer events there and run frames, so one gesture spans
 * several frames just as it does in use. Two things carry over between gestures: the last click,
 * which turns a second press on the same spot into a double-click, and the geometry, which is
 * right only for what the last frame showed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "grid_frame_fixture.h"
#include "journal_values.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/grid/geo.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_core::value::Value;
using orlith_ui::gui::Modifiers;
using orlith_ui::gui::Vec2;

constexpr Modifiers SHIFT{.shift = true};
constexpr Modifiers COMMAND{.ctrl = true, .command = true};

// Gestures through whole grid frames: presses, moves and releases as the host sends them.
class GridGestures : public GridFrame {
protected:
    // The first frame creates last_geo, which the helpers below dereference to find their points.
    void SetUp() override { frame(); }

    // Refers to the geometry kept by the application, whose content changes with the next frame; a
    // test that needs a position across frames copies it first.
    const orlith_ui::grid::Geo& geo() const { return *app.last_geo; }
    const orlith_model::sheet::Sheet& shown() { return *doc().wb->sheet(doc().wb->active_sheet); }
    orlith_ui::gui::Rect rect(const char* a1) {
        CellRef c = *CellRef::parse(a1);
        return geo().cell_rect(shown(), c.row, c.col);
    }
    Vec2 centre(const char* a1) {
        auto r = rect(a1);
        return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    }
    // Only the column of the name counts here, and only the row in row_header. Both points lie 5
    // points outside the cells, within the heading band.
    Vec2 col_header(const char* a1) { return {centre(a1).x, geo().cells.min.y - 5}; }
    Vec2 row_header(const char* a1) { return {geo().cells.min.x - 5, centre(a1).y}; }

    // frame() clears the modifiers at its end, so a held key has to be set again for each step.
    void step(Modifiers m) {
        ctx.input.modifiers = m;
        frame();
    }
    // Press and release arrive in the same frame, as they do with a fast click.
    void click(Vec2 p, Modifiers m = {}) {
        pointer_at(p.x, p.y);
        button(p.x, p.y, true);
        button(p.x, p.y, false);
        step(m);
        frame();  // the host's next frame, with nothing new
    }
    void press(Vec2 p, Modifiers m = {}) {
        pointer_at(p.x, p.y);
        button(p.x, p.y, true);
        step(m);
    }
    void move(Vec2 p, Modifiers m = {}) {
        pointer_at(p.x, p.y);
        step(m);
    }
    void release(Vec2 p, Modifiers m = {}) {
        button(p.x, p.y, false);
        step(m);
    }
    // The drag starts in the first move and takes its first step in the second.
    void drag(Vec2 from, Vec2 to, Modifiers m = {}) {
        press(from, m);
        move(to, m);
        move(to, m);
        release(to, m);
    }
    // Runs a frame after the command, so that the next gesture meets the new selection already
    // laid out.
    void select(const char* ranges) {
        ASSERT_TRUE(app.session.run("selection.set", {{"range", ranges}}));
        frame();
    }
    // The commands the engine took from here on, of those it journals.
    std::vector<std::pair<std::string, json>> sent_since(std::size_t mark) const {
        return journal_values(app.session, mark);
    }
    std::string selection() { return doc().sel.a1(); }
};

TEST_F(GridGestures, PressesAndDragsOnCellsSelect) {
    click(centre("C3"));
    EXPECT_EQ(selection(), "C3");
    // The cell where the drag starts stays active, whichever way the range grows.
    drag(centre("B2"), centre("D5"));
    EXPECT_EQ(selection(), "B2:D5");
    EXPECT_EQ(doc().sel.active, *CellRef::parse("B2"));
    // With the command key the cell is added as a range of its own and the earlier one stays.
    click(centre("F6"), COMMAND);
    EXPECT_EQ(selection(), "B2:D5,F6");
    app.grid.last_click.reset();  // not a double-click
    click(centre("F6"), COMMAND);  // one of several: removed
    EXPECT_EQ(selection(), "B2:D5");
    click(centre("E7"), SHIFT);  // the anchor B2 to the cell
    EXPECT_EQ(selection(), "B2:E7");
    EXPECT_EQ(doc().sel.anchor, *CellRef::parse("B2"));
    // Three points up and left of the cells is the corner box, which selects the whole sheet.
    click({geo().cells.min.x - 3, geo().cells.min.y - 3});
    EXPECT_EQ(selection(), "A1:XFD1048576");
}

TEST_F(GridGestures, ShiftPressLeavesOneRangeWhileShiftDragKeepsEarlierOnes) {
    select("A1,C3,E5");
    // The drag stretches the last range, from E5 to F8, and leaves A1 and C3. The plain shift
    // press below gives the same range but drops the other two.
    drag(centre("E5"), centre("F8"), SHIFT);
    EXPECT_EQ(selection(), "A1,C3,E5:F8");
    select("A1,C3,E5");
    click(centre("F8"), SHIFT);
    EXPECT_EQ(selection(), "E5:F8");
}

TEST_F(GridGestures, ASecondPressOnTheSameCellBeginsEditing) {
    click(centre("C3"));
    // A quick press on a different cell is a new first click, so no editor opens yet.
    click(centre("C4"));
    EXPECT_FALSE(app.editor);
    click(centre("C4"));
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(app.editor->cell, *CellRef::parse("C4"));
}

TEST_F(GridGestures, DraggingPastTheCellsScrollsTheWayTheGestureMoves) {
    enum class From { Cell, RowHeader, ColumnHeader };
    struct Case {
        const char* what;
        From from;
        Vec2 past;  // beyond the cells' top-left edges when negative, bottom-right edges when positive
        Vec2 scrolled;
    };
    // Each case expects exactly one scroll step. Vertically that is 20 units, at 10 points past
    // the edge as well as at 30. The heading cases go past the edge in both directions, but only
    // the axis they select along may scroll.
    const Case cases[] = {
        {"cells up", From::Cell, {0, -10}, {100, 80}},
        {"cells down", From::Cell, {0, 30}, {100, 120}},
        {"cells right", From::Cell, {5, 0}, {130, 100}},
        {"rows only up and down", From::RowHeader, {5, 30}, {100, 120}},
        {"columns only sideways", From::ColumnHeader, {5, 30}, {130, 100}},
    };
    for (const Case& c : cases) {
        scroll_to(100, 100);
        app.grid.last_click.reset();  // each case presses E9 afresh
        frame();
        const auto cells = geo().cells;
        // An axis with no overshoot is placed 100 points inside the cells, where it causes no
        // scrolling.
        Vec2 to{c.past.x < 0 ? cells.min.x + c.past.x : c.past.x > 0 ? cells.max.x + c.past.x : cells.min.x + 100,
                c.past.y < 0 ? cells.min.y + c.past.y : c.past.y > 0 ? cells.max.y + c.past.y : cells.min.y + 100};
        Vec2 from = c.from == From::Cell ? centre("E9") : c.from == From::RowHeader ? row_header("E9") : col_header("E9");
        press(from);
        move(to);  // the drag starts
        move({to.x, to.y + 0.5f});
        EXPECT_EQ(app.view().scroll_x, c.scrolled.x) << c.what;
        EXPECT_EQ(app.view().scroll_y, c.scrolled.y) << c.what;
        // Ends the gesture, so that it cannot go on scrolling in the next case.
        release(to);
    }
}

TEST_F(GridGestures, SecondaryClicksAdjustTheSelectionAndRequestMenus) {
    select("B2:C3,E:E");
    // The button() helper sends the primary button only, so these events are queued directly.
    auto right_click = [&](Vec2 p) {
        pointer_at(p.x, p.y);
        ctx.input.events.emplace_back(orlith_ui::gui::event::Button{p.x, p.y, orlith_ui::gui::PointerButton::Secondary, true, {}});
        ctx.input.events.emplace_back(orlith_ui::gui::event::Button{p.x, p.y, orlith_ui::gui::PointerButton::Secondary, false, {}});
        frame();
    };
    // A secondary click inside the selection keeps it, so the menu acts on all of it. Outside, it
    // selects what lies under the pointer first, as G and D9 show below.
    right_click(centre("C3"));
    EXPECT_EQ(selection(), "B2:C3,E:E");
    EXPECT_EQ(app.grid.context_menu, centre("C3"));
    // E is selected as a whole column, so its heading counts as part of the selection.
    right_click(col_header("E1"));
    EXPECT_EQ(selection(), "B2:C3,E:E");
    ASSERT_TRUE(app.grid.header_menu);
    EXPECT_EQ(app.grid.header_menu->kind, orlith_ui::grid::HeaderKind::Columns);
    right_click(col_header("G1"));
    EXPECT_EQ(selection(), "G:G");
    right_click(centre("D9"));
    EXPECT_EQ(selection(), "D9");
}

TEST_F(GridGestures, HeadersSelectResizeAndMoveColumns) {
    click(col_header("C1"));
    EXPECT_EQ(selection(), "C:C");
    // Sets the anchor in column B, from which the shift click on a heading extends to F.
    click(centre("B4"));
    click(col_header("F1"), SHIFT);
    EXPECT_EQ(selection(), "B:F");
    EXPECT_EQ(doc().sel.active, *CellRef::parse("F1"));
    click(row_header("A5"));
    EXPECT_EQ(selection(), "5:5");
    drag(row_header("A5"), row_header("A8"));
    EXPECT_EQ(selection(), "5:8");

    // Dragging D's right edge 8 points right makes it 74 wide.
    float edge = geo().x(4);
    drag({edge, geo().cells.min.y - 5}, {edge + 8, geo().cells.min.y - 5});
    ASSERT_TRUE(app.toast);
    EXPECT_EQ(app.toast->text, "Width: 9.86 (74 pixels)");

    // A plain click on a selected column header selects it again; a drag moves the columns.
    select("B:C");
    click(col_header("C1"));
    EXPECT_EQ(selection(), "C:C");
    select("B:C");
    auto e = rect("E1");
    // The drop lies near E's right edge, so B and C go behind E. D and E move up into their place,
    // and the moved columns end as D:E, still selected.
    drag(col_header("C1"), {e.max.x - 5, geo().cells.min.y - 5});
    EXPECT_EQ(selection(), "D:E");
    ASSERT_FALSE(app.session.journal.empty());
    EXPECT_EQ(app.session.journal.back().first, "sheet.moveColumns");
}

TEST_F(GridGestures, PointingWritesReferencesIntoTheFormula) {
    select("C3");
    // The formula is entered in C3, and the entry stays open through all the steps. Each gesture
    // replaces the reference written by the one before instead of adding another.
    app.begin_edit("=", false);
    struct Step {
        std::function<void()> gesture;
        const char* text;
    };
    const Step steps[] = {
        {[&] { click(centre("E5")); }, "=E5"},
        {[&] { click(centre("F6")); }, "=F6"},
        {[&] { drag(centre("B2"), centre("D5")); }, "=B2:D5"},
        {[&] {
             press(centre("B2"));
             move(centre("D5"));
             move(centre("B2"));
             release(centre("B2"));
         },
         "=B2"},
        {[&] { click(col_header("C1")); }, "=C:C"},
        {[&] { click(row_header("A5")); }, "=5:5"},
    };
    for (const Step& s : steps) {
        s.gesture();
        ASSERT_TRUE(app.editor);
        EXPECT_EQ(app.editor->text, s.text);
    }
    // Pointing changes the text only; the cell being edited stays selected.
    EXPECT_EQ(selection(), "C3");
}

TEST_F(GridGestures, FillHandleAndBorderDragsSendFillAndMove) {
    // Fills A2:A6, which sets how far the double-click on the handle fills column B.
    for (std::uint32_t r = 1; r < 6; ++r) sheet().set_value(r, 0, Value::number(r));
    sheet().set_value(1, 1, Value::number(7));
    select("B2");
    std::size_t mark = app.session.journal.size();
    // The handle sits at the bottom right corner of the selection. The copied rectangle stays
    // valid for the drag below, since nothing scrolls or changes size in between.
    auto b2 = rect("B2");
    click(b2.max);
    click(b2.max);  // a double-click on the handle fills down beside column A
    EXPECT_EQ(sent_since(mark), (std::vector<std::pair<std::string, json>>{
                                    {"edit.autoFill", {{"source", "B2"}, {"target", "B2:B6"}}}}));

    select("B2");
    mark = app.session.journal.size();
    drag(b2.max, centre("E2"));
    EXPECT_EQ(sent_since(mark), (std::vector<std::pair<std::string, json>>{
                                    {"edit.autoFill", {{"source", "B2"}, {"target", "B2:E2"}, {"mode", "series"}}}}));

    select("B2:C3");
    mark = app.session.journal.size();
    auto c3 = rect("C3");
    // One point inside the right edge and halfway up, which is on the border but well away from
    // the fill handle in the corner.
    Vec2 border{c3.max.x - 1, (c3.min.y + c3.max.y) / 2};
    // Moves by two columns and four rows, which takes the block's top-left cell from B2 to D6.
    drag(border, {border.x + 2 * (c3.max.x - c3.min.x), border.y + 4 * (c3.max.y - c3.min.y)});
    ASSERT_EQ(sent_since(mark).size(), 2u);
    EXPECT_EQ(sent_since(mark)[0], (std::pair<std::string, json>{"edit.cut", {{"range", "B2:C3"}}}));
    EXPECT_EQ(sent_since(mark)[1].first, "edit.paste");
    EXPECT_EQ(sent_since(mark)[1].second["at"], "D6");
}

TEST_F(GridGestures, LinksAreFollowedLeftOfTheRightFifth) {
    // The link needs a second sheet to lead to; the active sheet then tells whether it was
    // followed.
    doc().wb.make_mut().sheets.emplace_back(orlith_model::sheet::Sheet::make("Sheet2"));
    sheet().hyperlinks.make_mut()[*CellRef::parse("B2")] = {"#Sheet2!C4", std::nullopt, false, std::nullopt};
    frame();
    auto b2 = rect("B2");
    // The cell is 51.2 points wide, so its right fifth starts about 41 points in. Two points from
    // the right edge lies within it, and the click just selects the cell.
    click({b2.max.x - 2, (b2.min.y + b2.max.y) / 2});
    EXPECT_EQ(doc().wb->active_sheet, 0u);
    EXPECT_EQ(selection(), "B2");
    app.grid.last_click.reset();  // single clicks: a double-click would open the editor over B2
    // With Alt held, a click on the link part does not follow it either.
    click({b2.min.x + 2, (b2.min.y + b2.max.y) / 2}, Modifiers{.alt = true});
    EXPECT_EQ(doc().wb->active_sheet, 0u);
    EXPECT_FALSE(app.editor);
    app.grid.last_click.reset();
    click({b2.min.x + 2, (b2.min.y + b2.max.y) / 2});
    EXPECT_EQ(doc().wb->active_sheet, 1u);
    EXPECT_EQ(selection(), "C4");
}

TEST_F(GridGestures, APressOnTheInCellEditorIsLeftToIt) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B2"}}));
    app.begin_edit("abc", false);
    // B2 lies under the open editor, so the grid must neither end the entry nor start a new one.
    click(centre("B2"));
    ASSERT_TRUE(app.editor) << "the editor places its caret instead";
    EXPECT_EQ(app.editor->text, "abc");
    app.grid.last_click.reset();
    click(centre("D5"));
    EXPECT_FALSE(app.editor);
    EXPECT_EQ(selection(), "D5");
}

// An entry open on B2 ends in B2 when a header or the corner box is pressed: the
// keys typed next must not go to an entry the selection has left.
TEST_F(GridGestures, AHeaderOrCornerPressCommitsTheOpenEntry) {
    struct Case {
        const char* what;
        // A function, so that the point is worked out from the geometry at the time of the click
        // and not when the table is built.
        std::function<Vec2()> where;
        const char* selected;
    };
    const Case cases[] = {
        {"a column header", [&] { return col_header("D1"); }, "D:D"},
        {"a row header", [&] { return row_header("A6"); }, "6:6"},
        {"the corner box", [&] { return Vec2{geo().cells.min.x - 5, geo().cells.min.y - 5}; }, "A1:XFD1048576"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B2"}}));
        app.begin_edit(std::string("typed"), false);
        click(c.where());
        EXPECT_FALSE(app.editor) << c.what;
        EXPECT_EQ(selection(), c.selected) << c.what;
        EXPECT_EQ(shown().value(1, 1), Value::from("typed")) << c.what;
        // Takes back the committed text, so that the next case cannot pass on the value left by
        // this one.
        ASSERT_TRUE(app.session.run("edit.undo", json::object()));
    }
}

// A click on a column's edge, which resizes, leaves the entry open and its keyboard with it.
TEST_F(GridGestures, AClickThatLeavesTheEntryOpenLeavesItTheKeyboard) {
    ASSERT_TRUE(app.session.run("selection.set", {{"cell", "B2"}}));
    app.begin_edit(std::string("typed"), false);
    // Gives the editor the keyboard explicitly, so that the check below can tell whether the click
    // took it away.
    ctx.request_focus(orlith_ui::editor::CELL_EDITOR_ID);
    // A press and release on the edge between D and E, without a move, so nothing is resized or
    // selected.
    click({geo().x(4), geo().cells.min.y - 5});
    ASSERT_TRUE(app.editor);
    EXPECT_EQ(ctx.focus, orlith_ui::editor::CELL_EDITOR_ID);
}

}  // namespace
