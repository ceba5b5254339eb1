/*
 * Drives charts, pictures, shapes, slicers and ink on a sheet, mostly through whole grid frames: a
 * test puts objects in the sheet, runs a frame, and queues pointer or key input for the next.
 * Results are read from the commands caught on their way to the app, from the session's journal,
 * and from app state such as the selected object. Hit testing and command building are also called
 * directly. Screen positions are worked out from the geometry of the last frame, so one frame has
 * to run before they can be asked for.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "grid_frame_fixture.h"
#include "journal_values.h"
#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/grid/object_commands.h"
#include "orlith_ui/grid/hit.h"
#include "orlith_ui/grid/objects.h"

namespace {

using nlohmann::json;
using orlith_core::addr::CellRef;
using orlith_model::features::Anchor;
using orlith_model::features::ShapeKind;
using orlith_ui::grid::Command;
using orlith_ui::gui::Vec2;
namespace gesture = orlith_ui::grid::gesture;

// The name must be a valid cell, as the parse result is dereferenced unchecked. Offsets and sizes
// are sheet units, so at scale 0.8 an anchor of 100 by 50 covers 80 by 40 points on screen.
Anchor at(const char* a1, float dx, float dy, float width, float height) {
    Anchor a;
    a.cell = *CellRef::parse(a1);
    a.dx = dx;
    a.dy = dy;
    a.width = width;
    a.height = height;
    return a;
}

// Objects on a default sheet (64-unit columns, 20-unit rows, scale 0.8) through whole grid frames.
class GridObjects : public GridFrame {
protected:
    void SetUp() override {
        app.on_route = [this](std::string_view route, std::string_view id, const json& params) {
            if (route == "run_command") routed.emplace_back(std::string(id), params);
        };
        // This first frame fills last_geo, which geo() dereferences.
        frame();
    }

    const orlith_ui::grid::Geo& geo() const { return *app.last_geo; }
    const orlith_model::sheet::Sheet& shown() { return *doc().wb->sheet(doc().wb->active_sheet); }

    void add_chart(std::uint32_t id, Anchor anchor) {
        orlith_model::features::Chart chart;
        chart.id = id;
        chart.anchor = anchor;
        sheet().charts.push_back(std::move(chart));
    }
    void add_image(std::uint32_t id, Anchor anchor) {
        orlith_model::features::Image image;
        image.id = id;
        image.anchor = anchor;
        sheet().images.push_back(std::move(image));
    }
    void add_shape(std::uint32_t id, ShapeKind kind, Anchor anchor, std::string text = {}) {
        orlith_model::features::Shape shape;
        shape.id = id;
        shape.kind = kind;
        shape.anchor = anchor;
        shape.text = std::move(text);
        sheet().shapes.push_back(std::move(shape));
    }
    void add_slicer(std::uint32_t id, Anchor anchor) {
        orlith_model::features::Slicer slicer;
        slicer.id = id;
        slicer.anchor = anchor;
        sheet().slicers.push_back(std::move(slicer));
    }
    // The box is in points but in sheet order, so on a right-to-left sheet it has to be mirrored
    // before it serves as a pointer position.
    orlith_ui::gui::Rect rect_of(const Anchor& a) const { return orlith_ui::chartview::anchor_rect(geo(), a); }

    void press(Vec2 p) {
        pointer_at(p.x, p.y);
        button(p.x, p.y, true);
        frame();
    }
    void move(Vec2 p) {
        pointer_at(p.x, p.y);
        frame();
    }
    // Queues the button event but no move, so the pointer should already be at p.
    void release(Vec2 p) {
        button(p.x, p.y, false);
        frame();
    }
    void click(Vec2 p) {
        press(p);
        release(p);
    }
    // The press, the drag's start, `steps` dragged frames ending at `to`, the release.
    void drag(Vec2 from, Vec2 to, int steps = 1) {
        press(from);
        // There is one move more than steps, with t held at 1 for the last two: steps = 3 goes to
        // 1/3, 2/3, 1 and 1 of the way. The first move only turns the press into a drag, and the
        // extra one makes up for it.
        for (int i = 1; i <= steps + 1; ++i) {
            const float t = static_cast<float>(std::min(i, steps)) / static_cast<float>(steps);
            move({from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        release(to);
    }
    std::vector<std::pair<std::string, json>> journal_since(std::size_t mark) const {
        return journal_values(app.session, mark);
    }

    std::vector<std::pair<std::string, json>> routed;
};

// The starting anchor travels inside the gesture, so no object 9 has to exist on the sheet. Points
// become units by dividing by 0.8.
TEST_F(GridObjects, DragStepsSendTheNewSizeOrPlace) {
    struct Case {
        const char* name;
        const char* kind;
        Anchor anchor;
        bool resize;
        Vec2 moved;  // points
        json expected;
    };
    // The first case moves 40 by 16 points, or 50 by 20 units, so 100 by 50 becomes 150 by 70. The
    // second asks for 250 units less each way and stops at the least size. The picture starts at
    // 128 + 5 = 133, goes 70 right to 203, and so lies 11 into column D, which begins at 192. The
    // last goes from 2.5 down by 50 to 52.5, which is 12.5 into row 3.
    const Case cases[] = {
        {"corner grows by sheet units", "chart", at("A1", 0, 0, 100, 50), true, {40, 16},
         {{"kind", "chart"}, {"id", 9}, {"width", 150}, {"height", 70}}},
        {"shrinking stops at 20 by 20", "shape", at("A1", 0, 0, 100, 50), true, {-200, -200},
         {{"kind", "shape"}, {"id", 9}, {"width", 20}, {"height", 20}}},
        {"past column A stays in column A", "chart", at("B2", 5, 5, 100, 50), false, {-400, 0},
         {{"kind", "chart"}, {"id", 9}, {"at", "A2"}, {"dx", 0}, {"dy", 5}}},
        {"70 units right over 64-unit columns", "image", at("C3", 5, 5, 100, 50), false, {56, 0},
         {{"kind", "image"}, {"id", 9}, {"at", "D3"}, {"dx", 11}, {"dy", 5}}},
        {"down into the next rows", "shape", at("A1", 0, 2.5f, 100, 50), false, {0, 40},
         {{"kind", "shape"}, {"id", 9}, {"at", "A3"}, {"dx", 0}, {"dy", 12.5}}},
    };
    for (const Case& c : cases) {
        const Vec2 press{300, 300};
        const gesture::Object drag{c.resize, 9, press,
                                   {c.anchor.cell, {c.anchor.dx, c.anchor.dy}, c.anchor.width, c.anchor.height},
                                   c.kind};
        const Command step =
            orlith_ui::grid::object_drag_command(geo(), drag, {press.x + c.moved.x, press.y + c.moved.y});
        EXPECT_EQ(step.id, "object.move") << c.name;
        EXPECT_EQ(step.params, c.expected) << c.name << ": " << step.params.dump();
    }
}

TEST_F(GridObjects, HitFindsTheTopmostObjectWithItsSlack) {
    add_chart(1, at("A5", 0, 0, 100, 50));
    // An offset of 50 units is 40 points, so chart 2 covers x0 + 40 to x0 + 120 and overlaps chart
    // 1, which ends at x0 + 80.
    add_chart(2, at("A5", 50, 0, 100, 50));
    add_slicer(5, at("A5", 0, 0, 40, 20));
    add_image(3, at("A10", 0, 0, 100, 50));
    add_shape(4, ShapeKind::Rectangle, at("A15", 0, 0, 100, 50));
    // Row 30 begins at 580 units, and 200 less is 380, the top of row 20, where the last case
    // looks for it with y(19).
    add_shape(6, ShapeKind::Ellipse, at("A30", 0, -200, 100, 50));  // anchored below, drawn ten rows up
    frame();
    const float x0 = geo().x(0);
    // These lines run 20 points down, halfway into boxes 40 points high, so x alone decides the
    // hit.
    const float y5 = geo().y(4) + 20, y10 = geo().y(9) + 20, y15 = geo().y(14) + 20;
    struct Case {
        const char* name;
        Vec2 at;
        std::optional<std::pair<std::string_view, std::uint32_t>> expected;
    };
    // The slack depends on the kind: a chart still answers 4 points out but not 5.5, a picture not
    // even 1, a shape 3 but not 4. It does not reach over the row headers, though 2 points would
    // be within a chart's slack.
    const Case cases[] = {
        {"the later of two charts", {x0 + 60, y5}, std::pair{"chart", 2u}},
        {"4 points outside a chart", {x0 + 124, y5}, std::pair{"chart", 2u}},
        {"5 points outside a chart", {x0 + 125.5f, y5}, std::nullopt},
        {"a slicer above a chart", {x0 + 10, geo().y(4) + 10}, std::pair{"slicer", 5u}},
        {"a picture's edge", {x0 + 80, y10}, std::pair{"image", 3u}},
        {"a point outside a picture", {x0 + 81, y10}, std::nullopt},
        {"3 points outside a shape", {x0 + 83, y15}, std::pair{"shape", 4u}},
        {"4 points outside a shape", {x0 + 84, y15}, std::nullopt},
        {"the row headers under a chart's slack", {geo().cells.min.x - 2, y5}, std::nullopt},
        {"a negative offset reaching back above", {x0 + 10, geo().y(19) + 10}, std::pair{"shape", 6u}},
    };
    for (const Case& c : cases) {
        auto hit = orlith_ui::chartview::hit(geo(), shown(), c.at);
        // A mismatch has to stop the test here, because the comparison below dereferences the
        // expected value whenever there is a hit.
        ASSERT_EQ(hit.has_value(), c.expected.has_value()) << c.name;
        if (hit) {
            EXPECT_EQ(std::pair(hit->kind, hit->id), *c.expected) << c.name;
        }
    }
    // The hit reports the object's plain box, without the slack around it.
    EXPECT_EQ(orlith_ui::chartview::hit(geo(), shown(), {x0 + 60, y5})->rect, rect_of(at("A5", 50, 0, 100, 50)));
}

TEST_F(GridObjects, HitFollowsTheStackingOrderAcrossKinds) {
    using orlith_model::features::ObjectKind;
    add_chart(1, at("A5", 0, 0, 100, 50));
    add_image(2, at("A5", 20, 10, 40, 20));
    add_shape(3, ShapeKind::Rectangle, at("A5", 20, 10, 40, 20));
    // This point, 30 by 20 into A5, is inside the chart and also inside the two smaller boxes,
    // which span 16 to 48 points across and 8 to 24 down.
    const Vec2 inside_all{geo().x(0) + 30, geo().y(4) + 20};
    // The stacking list runs from the bottom up, so the last object named is the one hit, whatever
    // its kind.
    const struct {
        std::vector<orlith_model::features::ObjectKey> stacking;
        std::pair<std::string_view, std::uint32_t> expected;
    } cases[] = {
        {{{ObjectKind::Shape, 3}, {ObjectKind::Image, 2}, {ObjectKind::Chart, 1}}, {"chart", 1u}},
        {{{ObjectKind::Chart, 1}, {ObjectKind::Shape, 3}, {ObjectKind::Image, 2}}, {"image", 2u}},
        {{{ObjectKind::Image, 2}, {ObjectKind::Chart, 1}}, {"shape", 3u}},  // the unnamed lie above
    };
    for (const auto& c : cases) {
        sheet().stacking = c.stacking;
        frame();
        const auto hit = orlith_ui::chartview::hit(geo(), shown(), inside_all);
        ASSERT_TRUE(hit);
        EXPECT_EQ(std::pair(hit->kind, hit->id), c.expected);
    }
}

TEST_F(GridObjects, HitFollowsFrozenAndScrolledRows) {
    sheet().freeze = std::pair<std::uint32_t, std::uint32_t>{2, 0};
    add_chart(1, at("A2", 0, 0, 100, 10));  // in the frozen rows
    add_chart(2, at("A41", 0, 0, 100, 10));
    // Scrolling by 700 units skips 35 rows, and with the two frozen ones index 37 is the first
    // scrolled row in view. This local geo shadows the fixture's geo().
    const auto geo = orlith_ui::grid::Geo::make(shown(), *app.grid_rect, 0, 700);  // row 38 under the frozen two
    const float x = geo.x(0) + 10;
    EXPECT_EQ(orlith_ui::chartview::hit(geo, shown(), {x, geo.y(1) + 2})->id, 1u);
    EXPECT_EQ(orlith_ui::chartview::hit(geo, shown(), {x, geo.y(40) + 2})->id, 2u);
    // Rows are 16 points high, so 2 points into row 40 is still 14 above chart 2 and past its
    // slack.
    EXPECT_FALSE(orlith_ui::chartview::hit(geo, shown(), {x, geo.y(39) + 2}));
}

TEST_F(GridObjects, APressNearTheCornerResizesAndFartherMoves) {
    const Anchor anchor = at("B2", 0, 0, 100, 50);
    struct Case {
        const char* name;
        float from_corner;
        json expected;
    };
    // Both drags travel 8 points each way, or 10 units, so only the distance from the corner at
    // the press decides between size and place. The travel counts, not where the pointer is:
    // pressed 9.9 points off the corner, the chart still grows by just 10 units.
    const Case cases[] = {
        {"9.9 points", 9.9f, {{"kind", "chart"}, {"id", 7}, {"width", 110}, {"height", 60}}},
        {"10 points", 10, {{"kind", "chart"}, {"id", 7}, {"at", "B2"}, {"dx", 10}, {"dy", 10}}},
    };
    for (const Case& c : cases) {
        // The case before has changed chart 7, so it is added afresh, and the undo list is emptied
        // below to count this drag alone.
        sheet().charts.clear();
        add_chart(7, anchor);
        frame();
        const Vec2 corner = rect_of(anchor).max;
        const std::size_t mark = app.session.journal.size();
        doc().undo.clear();
        const std::string selected = doc().sel.a1();
        drag({corner.x - c.from_corner, corner.y}, {corner.x - c.from_corner + 8, corner.y + 8}, 3);
        auto sent = journal_since(mark);
        ASSERT_FALSE(sent.empty()) << c.name;
        // Only the last entry is compared, since it holds where the drag ended; entries before it
        // may be steps on the way.
        EXPECT_EQ(sent.back(), (std::pair<std::string, json>{"object.move", c.expected})) << c.name;
        EXPECT_EQ(doc().undo.size(), 1u) << c.name << ": the whole drag is one undo step";
        EXPECT_EQ(app.selected_object, 7u) << c.name;
        EXPECT_EQ(doc().sel.a1(), selected) << c.name << ": no cell is selected";
    }
}

TEST_F(GridObjects, RightToLeftDragsRunInSheetOrder) {
    sheet().right_to_left = true;
    const Anchor anchor = at("B2", 0, 0, 100, 50);
    add_chart(7, anchor);
    frame();
    const auto on_screen = [&](Vec2 p) { return orlith_ui::grid::mirrored(geo(), p); };
    const Vec2 corner = rect_of(anchor).max;  // in sheet order
    const std::size_t mark = app.session.journal.size();
    // Being 5 points inside the corner each way is near enough to resize, and 8 points of travel
    // again make 10 units.
    const Vec2 from = on_screen({corner.x - 5, corner.y - 5});
    drag(from, {from.x - 8, from.y + 8}, 3);  // leftwards on screen is rightwards in the sheet
    auto sent = journal_since(mark);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), (std::pair<std::string, json>{
                               "object.move", {{"kind", "chart"}, {"id", 7}, {"width", 110}, {"height", 60}}}));
}

TEST_F(GridObjects, DoubleClicksOpenWhatTheObjectOffers) {
    add_shape(1, ShapeKind::TextBox, at("B2", 0, 0, 100, 50), "note");
    add_shape(2, ShapeKind::Rectangle, at("B6", 0, 0, 100, 50), "box");
    add_chart(3, at("B10", 0, 0, 100, 50));
    frame();
    const auto centre = [&](const char* a1) {
        const auto r = rect_of(at(a1, 0, 0, 100, 50));
        return Vec2{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    };

    // The rectangle has to come before the chart, because open_pane is checked to be empty here
    // and the chart then fills it.
    click(centre("B6"));
    click(centre("B6"));
    EXPECT_EQ(app.selected_object, 2u);
    EXPECT_FALSE(app.text_box_edit);
    EXPECT_FALSE(app.open_pane);

    click(centre("B10"));
    click(centre("B10"));
    EXPECT_EQ(app.open_pane, "formatChart");

    click(centre("B2"));
    click(centre("B2"));
    ASSERT_TRUE(app.text_box_edit);
    EXPECT_EQ(app.text_box_edit->shape, 1u);
    EXPECT_EQ(app.text_box_edit->text, "note");
    EXPECT_EQ(app.selected_object, 1u);

    // The editor is dropped first, so the click is tried without it. The cell clicked is F21,
    // clear of the three objects, which end within column C and row 12.
    app.text_box_edit.reset();
    click(geo().cell_rect(shown(), 20, 5).min);
    EXPECT_FALSE(app.selected_object) << "a click on cells drops the object selection";
}

TEST_F(GridObjects, ThePenSendsOneStrokeInSheetUnits) {
    app.session.ink_tool = "pen";
    const Vec2 b2 = geo().cell_rect(shown(), 1, 1).min;  // B2's corner: (64, 20) in the sheet

    click({b2.x + 8, b2.y + 8});
    EXPECT_TRUE(routed.empty()) << "a click without movement draws nothing";

    // The press point is no part of the stroke. The moves land 10, 20 and 50 units right of B2's
    // corner and 0, 10 and 20 below it, which gives (74, 20), (84, 30) and (114, 40).
    press({b2.x, b2.y});
    move({b2.x + 8, b2.y});  // the drag's start, its first point
    move({b2.x + 16, b2.y + 8});
    move({b2.x + 40, b2.y + 16});
    // While the button is down the stroke is the last path painted, with its points in screen
    // points, not yet in sheet units.
    std::vector<orlith_ui::gui::shape::Path> drawn = shapes_of<orlith_ui::gui::shape::Path>();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().color, orlith_ui::gui::Rgba::opaque(0x1F5FC9));
    EXPECT_FLOAT_EQ(drawn.back().width, 1.6f);
    EXPECT_EQ(drawn.back().points.size(), 3u);
    EXPECT_FLOAT_EQ(drawn.back().points.back().x, b2.x + 40);
    release({b2.x + 40, b2.y + 16});

    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0], (std::pair<std::string, json>{"draw.stroke", {{"points", {{74, 20}, {84, 30}, {114, 40}}}}}));
    EXPECT_TRUE(app.grid.ink_points.empty());
    EXPECT_EQ(doc().sel.a1(), "A1") << "the pen selects no cell";

    routed.clear();
    press({b2.x, b2.y});
    move({b2.x + 8, b2.y});
    release({b2.x + 8, b2.y});
    EXPECT_TRUE(routed.empty()) << "one point is no stroke";
    EXPECT_TRUE(app.grid.ink_points.empty());

    press({b2.x, b2.y});
    move({b2.x + 8, b2.y});
    move({b2.x + 16, b2.y + 8});
    // This is 5 points above the cells, in the column headings.
    const Vec2 header{b2.x + 16, geo().cells.min.y - 5};
    move(header);
    release(header);
    EXPECT_TRUE(routed.empty()) << "a stroke that ends off the cells is not sent";
    EXPECT_TRUE(app.grid.ink_points.empty()) << "nor kept for the next one";
}

TEST_F(GridObjects, TheEraserDeletesInkOnly) {
    add_shape(4, ShapeKind::Ink, at("B2", 0, 0, 100, 50), "0,0;100,50");
    add_shape(5, ShapeKind::Rectangle, at("B10", 0, 0, 100, 50));
    app.session.ink_tool = "eraser";
    frame();
    const auto across = [&](const char* a1) {
        const auto r = rect_of(at(a1, 0, 0, 100, 50));
        // The box is 80 points wide, so a way of 120 in 4 steps puts the pointer 10, 40 and 70
        // points into it and then beyond its right edge.
        drag({r.min.x - 20, r.min.y + 10}, {r.max.x + 20, r.min.y + 10}, 4);
    };
    // The rectangle is crossed first, while nothing has been routed, so the front entry further
    // down can only come from the ink shape.
    across("B10");
    EXPECT_TRUE(routed.empty());
    across("B2");
    ASSERT_FALSE(routed.empty());
    EXPECT_EQ(routed.front(), (std::pair<std::string, json>{"object.delete", {{"kind", "shape"}, {"id", 4}}}));
}

TEST_F(GridObjects, DeleteTakesTheSelectedChartPictureOrShapeButNoSlicer) {
    add_chart(1, at("B2", 0, 0, 100, 50));
    add_slicer(2, at("B10", 0, 0, 100, 50));
    // The value in A1 shows that deleting an object leaves the cells as they are.
    sheet().set_value(0, 0, orlith_core::value::Value::from("kept"));

    EXPECT_FALSE(orlith_ui::grid::delete_selected_object(app, shown())) << "nothing selected";
    // The selection is an id without a kind. For the slicer the call returns false and routes
    // nothing, as the count of one command further down confirms.
    app.selected_object = 2;
    EXPECT_FALSE(orlith_ui::grid::delete_selected_object(app, shown()));
    app.selected_object = 1;
    EXPECT_TRUE(orlith_ui::grid::delete_selected_object(app, shown()));
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0], (std::pair<std::string, json>{"object.delete", {{"kind", "chart"}, {"id", 1}}}));
    EXPECT_FALSE(app.selected_object);
    EXPECT_TRUE(shown().charts.empty());
    EXPECT_EQ(shown().value(0, 0), orlith_core::value::Value::from("kept"));
}

TEST_F(GridObjects, TheSelectedObjectsCornerShowsTheResizeCursor) {
    const Anchor anchor = at("B2", 0, 0, 100, 50);
    add_chart(7, anchor);
    frame();
    const Vec2 corner = rect_of(anchor).max;
    // A press here would resize the chart, but the cursor does not say so until the chart is
    // selected.
    move({corner.x - 5, corner.y - 5});
    EXPECT_NE(ctx.cursor, orlith_ui::gui::Cursor::ResizeDiagonal) << "not selected";
    app.selected_object = 7;
    move({corner.x - 5, corner.y - 5});
    EXPECT_EQ(ctx.cursor, orlith_ui::gui::Cursor::ResizeDiagonal);
    // At 12 points the pointer is beyond the 10 that count as the corner.
    move({corner.x - 12, corner.y});
    EXPECT_NE(ctx.cursor, orlith_ui::gui::Cursor::ResizeDiagonal);
}

TEST_F(GridObjects, DeleteWithASlicerSelectedClearsTheCells) {
    add_slicer(2, at("B10", 0, 0, 100, 50));
    sheet().set_value(0, 0, orlith_core::value::Value::from("gone"));
    app.selected_object = 2;
    // The test clicks nothing, so the grid is given the focus by hand before the key is queued.
    ctx.focus = "grid";
    ctx.input.events.emplace_back(orlith_ui::gui::event::KeyEvent{orlith_ui::gui::Key::Delete, true, false, {}, {}});
    frame();
    ASSERT_EQ(routed.size(), 1u);
    EXPECT_EQ(routed[0].first, "edit.clearContents");
    // The route handler merely notes the command; the cell is emptied all the same, so the command
    // really ran.
    EXPECT_TRUE(shown().value(0, 0).is_empty());
    EXPECT_EQ(shown().slicers.size(), 1u);
}

// A freeform paints its paths stretched over its box, a line without fill as an open path;
// a translucent fill paints premultiplied by its opacity.
TEST_F(GridObjects, FreeformsAndTranslucentFillsPaintAsTheyPrint) {
    using orlith_model::features::PathVerb;
    using orlith_model::style::Color;
    add_shape(1, ShapeKind::Freeform, at("B2", 0, 0, 200, 100));
    auto& line = sheet().shapes.back();
    line.line = Color::Rgb(0x3465A4);
    // The path has its own space of 2000 by 1000. Its middle point (1000, 1000) therefore falls on
    // half the box's width and on its full height.
    line.paths = {{2000, 1000, false, true,
                   {{PathVerb::MoveTo, {0, 0}}, {PathVerb::LineTo, {1000, 1000}}, {PathVerb::LineTo, {2000, 0}}}}};
    // This appends to the same vector and may move its elements, so the reference taken above must
    // not be used past this point.
    add_shape(2, ShapeKind::Rectangle, at("F2", 0, 0, 100, 50));
    auto& half = sheet().shapes.back();
    half.fill = Color::Rgb(0xFF0000);
    // An alpha of 50000 is expected to act as one half: 255 / 2 rounds up to 128, and red is
    // scaled with it to 128.
    half.fill_mods = {{orlith_model::style::ColorModKind::Alpha, 50000}};
    half.format.no_line = true;
    frame();
    const auto box = rect_of(sheet().shapes[0].anchor);
    std::vector<orlith_ui::gui::shape::Path> paths;
    // The grid may paint other paths too, so the freeform is picked out by its line colour.
    for (const auto& p : shapes_of<orlith_ui::gui::shape::Path>())
        if (p.color == orlith_ui::gui::Rgba::opaque(0x3465A4)) paths.push_back(p);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_FALSE(paths[0].closed);
    ASSERT_EQ(paths[0].points.size(), 3u);
    EXPECT_FLOAT_EQ(paths[0].points[1].x, (box.min.x + box.max.x) / 2);
    EXPECT_FLOAT_EQ(paths[0].points[1].y, box.max.y);
    bool translucent = false;
    for (const auto& r : shapes_of<orlith_ui::gui::shape::Rectangle>())
        translucent = translucent || r.fill == orlith_ui::gui::Rgba{128, 0, 0, 128};
    EXPECT_TRUE(translucent) << "the half-transparent red fill";
}

TEST(ObjectCommands, InkAndSlicerCommands) {
    using orlith_ui::chartview::SlicerClick;
    EXPECT_EQ(orlith_ui::grid::slicer_command(SlicerClick{3, "East"}, true),
              (Command{"slicer.toggle", {{"slicer", 3}, {"value", "East"}, {"multi", true}}}));
    EXPECT_EQ(orlith_ui::grid::slicer_command(SlicerClick{3, "East"}, false),
              (Command{"slicer.toggle", {{"slicer", 3}, {"value", "East"}, {"multi", false}}}));
    // A click without a value clears the slicer, and the multi flag then plays no part.
    EXPECT_EQ(orlith_ui::grid::slicer_command(SlicerClick{3, std::nullopt}, true),
              (Command{"slicer.clear", {{"slicer", 3}}}));

    // Widened to double, 0.1f is about 0.10000000149 and would not equal the 0.1 expected below.
    const std::vector<std::pair<float, float>> one{{1.5f, 2}}, two{{1.5f, 2}, {0.1f, 3}};
    EXPECT_FALSE(orlith_ui::grid::stroke_command(one));
    EXPECT_EQ(orlith_ui::grid::stroke_command(two), (Command{"draw.stroke", {{"points", {{1.5, 2}, {0.1, 3}}}}}))
        << "numbers go as the float's shortest decimal";
}

}  // namespace
