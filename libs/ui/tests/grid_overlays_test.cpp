/*
 * Checks what lies over the cells: notes, link tips, input messages, drop-down buttons and tracer
 * arrows. Most tests set up a sheet, choose the facts of one case and paint. Connectors, buttons
 * and arrows are then looked up among the painter's shapes, while the popups come back as a return
 * value with their place. Each paint makes the geometry and the painter anew from the sheet, so a
 * cell's position is known only after one, and the shapes of the paint before are gone. The last
 * test runs full frames to see a gesture hide a pinned note.
 */
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "grid_frame_fixture.h"
#include "orlith_ui/grid/overlays.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_model::features::Comment;
using orlith_model::features::Hyperlink;
using orlith_model::features::Validation;
using orlith_model::features::ValidationKind;
using orlith_model::sheet::Sheet;
using orlith_ui::grid::Geo;
using orlith_ui::grid::OverlayFacts;
using orlith_ui::grid::OverlayPopups;
using orlith_ui::gui::Painter;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Rgba;
using orlith_ui::gui::Vec2;
namespace shape = orlith_ui::gui::shape;

constexpr Rect GRID{{0, 0}, {800, 600}};
constexpr Rgba TRACER = Rgba::opaque(0x1F5FC9);

// This and the next helper dereference the parse result unchecked, so the text must be a valid
// reference.
RangeRef range(const char* a1) { return *RangeRef::parse(a1); }
CellRef cell(const char* a1) { return *CellRef::parse(a1); }

// Copies out the shapes of kind S in paint order, leaving their clips behind. The frame tests call
// the fixture's own version, which takes no painter.
template <typename S>
std::vector<S> shapes_of(const Painter& painter) {
    std::vector<S> found;
    for (const auto& s : painter.shapes())
        if (const auto* k = std::get_if<S>(&s.kind)) found.push_back(*k);
    return found;
}

// What a case changes of the facts the overlays read.
struct Knobs {
    bool editing = false;
    bool gesture_idle = true;
    bool show_all_notes = false;
    std::optional<CellRef> hover;
    std::optional<CellRef> list_picker;
    bool arrows = false;
};

// One sheet and the geometry of its last paint.
struct Scene {
    Sheet sheet = Sheet::make("Sheet1");
    orlith_engine::selection::Selection selection;
    nlohmann::json arrows;
    // Empty until the first paint; rect() dereferences it, so it must not be called before.
    std::optional<Geo> geo;
    Painter painter{GRID};

    // B2 lies in the range of list_rule(), B2:B9, so a scene with that rule gets its button and
    // message without moving the selection.
    Scene() { selection.active = cell("B2"); }
    OverlayPopups paint(const Knobs& k = {}, float scroll_x = 0) {
        geo = Geo::make(sheet, GRID, scroll_x, 0);
        painter = Painter(GRID);
        // The arrows go in by pointer, null when the knob is off, so a case can hold arrows and
        // still paint without them.
        OverlayFacts f{*geo, sheet, selection, k.editing, k.gesture_idle, k.show_all_notes, k.hover, k.list_picker,
                       k.arrows ? &arrows : nullptr};
        return orlith_ui::grid::paint_overlays(painter, f);
    }
    Rect rect(const char* a1) const {
        const CellRef c = cell(a1);
        return geo->cell_rect(sheet, c.row, c.col);
    }
};

Comment note(std::string author, bool visible, bool threaded = false) {
    Comment c;
    c.author = std::move(author);
    c.text = "hi";
    c.visible = visible;
    c.threaded = threaded;
    return c;
}

Hyperlink link(std::optional<std::string> tooltip) {
    Hyperlink h;
    h.target = "https://x.org";
    h.tooltip = std::move(tooltip);
    return h;
}

TEST(GridOverlays, NotesShowPinnedOrHoveredAndShowAllLeavesThreadsAlone) {
    struct Case {
        bool visible, threaded, show_all, hovered, idle;
        bool shown;
    };
    // A note needs an idle gesture first of all. Then hovering shows it, threaded or not, being
    // pinned shows a plain one, and show-all brings up plain notes but no threads. The second and
    // last rows would show their note if the gesture were idle.
    const Case cases[] = {
        {true, false, false, false, true, true},   {true, false, false, false, false, false},
        {false, false, true, false, true, true},   {false, true, true, false, true, false},
        {false, true, true, true, true, true},     {false, false, false, true, true, true},
        {false, false, false, false, true, false}, {false, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        Scene s;
        s.sheet.comments.make_mut()[cell("C4")] = note("Ann", c.visible, c.threaded);
        Knobs k;
        k.show_all_notes = c.show_all;
        k.gesture_idle = c.idle;
        if (c.hovered) k.hover = cell("C4");
        const OverlayPopups p = s.paint(k);
        ASSERT_EQ(p.notes.size(), c.shown ? 1u : 0u) << c.visible << c.threaded << c.show_all << c.hovered << c.idle;
        if (!c.shown) continue;
        const Rect r = s.rect("C4");
        // The popup starts 10 points right of the cell's top right corner. The connector crosses
        // that gap and ends 6 points lower than it starts.
        EXPECT_EQ(p.notes[0].place.corner, (Vec2{r.max.x + 10, r.min.y}));
        const auto lines = shapes_of<shape::Line>(s.painter);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].from, (Vec2{r.max.x, r.min.y}));
        EXPECT_EQ(lines[0].to, (Vec2{r.max.x + 10, r.min.y + 6}));
        EXPECT_EQ(lines[0].color, Rgba::opaque(0x5A5A5A));
    }
}

TEST(GridOverlays, NotesUnderTheFrozenColumnsHideAndTheFrozenPaneShows) {
    Scene s;
    s.sheet.freeze = {{0, 2}};
    auto& comments = s.sheet.comments.make_mut();
    // A3 is in the frozen columns and stays in view. D spans 192 to 256 units; with two frozen
    // columns of 64 and 128 units scrolled away, the scrolled part begins at 256, just past it.
    comments[cell("A3")] = note("Ann", true);
    comments[cell("D3")] = note("Bo", true);
    // D lies under A:B once the scrolled part has moved two columns.
    const OverlayPopups p = s.paint({}, 128);
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_EQ(p.notes[0].cell, cell("A3"));
    EXPECT_EQ(s.paint({}, 0).notes.size(), 2u);
}

TEST(GridOverlays, LinkTipIsTheTooltipElseTheTargetWithTheHint) {
    struct Case {
        std::optional<std::string> tooltip;
        std::string tip;
    };
    // A tooltip that is set is used as it stands; without one the target and the hint share the
    // tip, on two lines.
    const Case cases[] = {
        {"Go", "Go"},
        {"", ""},
        {std::nullopt, "https://x.org\nClick once to follow. Click and hold to select this cell."},
    };
    for (const Case& c : cases) {
        Scene s;
        s.sheet.hyperlinks.make_mut()[cell("D5")] = link(c.tooltip);
        Knobs k;
        k.hover = cell("D5");
        EXPECT_EQ(s.paint(k).link_tip, c.tip);
        // The same scene is painted again with the pointer one cell lower, where there is no link.
        k.hover = cell("D6");
        EXPECT_FALSE(s.paint(k).link_tip);
    }
}

Validation list_rule() {
    Validation v;
    v.ranges = {range("B2:B9")};
    v.kind = ValidationKind::List;
    // The choices are one quoted text with commas between them, so the quotes belong to the value.
    v.f1 = "\"a,b\"";
    v.in_cell_dropdown = true;
    v.input_title = "Pick";
    v.input_message = "one of them";
    v.show_input = true;
    return v;
}

TEST(GridOverlays, DropDownButtonIsRoundedGreyWithTheArrowInside) {
    Scene s;
    s.sheet.validations.push_back(list_rule());
    (void)s.paint();
    // This has to follow the paint, which fills the geometry. Row 1 and column 1, zero-based, are
    // B2.
    const auto button = orlith_ui::grid::validation_arrow(s.sheet, *s.geo, 1, 1);
    ASSERT_TRUE(button);
    const auto rects = shapes_of<shape::Rectangle>(s.painter);
    ASSERT_EQ(rects.size(), 1u);
    EXPECT_EQ(rects[0].rect, *button);
    EXPECT_EQ(rects[0].fill, Rgba::opaque(0xF5F5F5));
    EXPECT_EQ(rects[0].outline, Rgba::opaque(0xA0A0A0));
    EXPECT_EQ(rects[0].radii.top_left, 2);
    EXPECT_EQ(rects[0].radii.bottom_right, 2);
    // The icon's strokes stay 3 points inside the button.
    std::size_t icon_shapes = 0;
    // The icon may consist of paths, lines or both, so both kinds are counted and only their sum
    // has to be above zero.
    for (const auto& path : shapes_of<shape::Path>(s.painter)) {
        EXPECT_EQ(path.color, Rgba::opaque(0x3C3C3C));
        for (Vec2 p : path.points) {
            // The allowance of 1e-3 takes up float rounding at the edge.
            EXPECT_GE(p.x, button->min.x + 3 - 1e-3);
            EXPECT_LE(p.x, button->max.x - 3 + 1e-3);
        }
        ++icon_shapes;
    }
    for (const auto& line : shapes_of<shape::Line>(s.painter)) {
        EXPECT_EQ(line.color, Rgba::opaque(0x3C3C3C));
        ++icon_shapes;
    }
    EXPECT_GT(icon_shapes, 0u);
}

TEST(GridOverlays, InputMessageSitsBelowTheCellAndOpensLeftOnRightToLeft) {
    Scene s;
    s.sheet.validations.push_back(list_rule());
    auto p = s.paint();
    const Rect r = s.rect("B2");
    ASSERT_TRUE(p.input_message);
    EXPECT_EQ(p.input_message->title, "Pick");
    // The message starts 8 points in from the cell's left edge and 6 below its bottom.
    EXPECT_EQ(p.input_message->place, (orlith_ui::grid::PopupPlace{{r.min.x + 8, r.max.y + 6}, false}));

    s.sheet.right_to_left = true;
    p = s.paint();
    ASSERT_TRUE(p.input_message);
    EXPECT_TRUE(p.input_message->place.opens_left);
    // The grid runs from 0 to 800, so a place x becomes 800 - x. The rect from the earlier paint
    // still serves, because cell rects are in sheet order whichever way the sheet runs.
    EXPECT_FLOAT_EQ(p.input_message->place.corner.x, GRID.max.x - (r.min.x + 8));

    s.sheet.comments.make_mut()[cell("C4")] = note("Ann", true);
    p = s.paint();
    const Rect c4 = s.rect("C4");
    ASSERT_EQ(p.notes.size(), 1u);
    EXPECT_TRUE(p.notes[0].place.opens_left);
    EXPECT_FLOAT_EQ(p.notes[0].place.corner.x, GRID.max.x - (c4.max.x + 10));
}

TEST(GridOverlays, EditingListPickerAndEmptyTextsSilenceThePrompts) {
    Scene s;
    s.sheet.validations.push_back(list_rule());
    // The link sits on the active cell, so one hover brings up both the tip and the input message
    // unless something silences them.
    s.sheet.hyperlinks.make_mut()[cell("B2")] = link(std::nullopt);
    Knobs k;
    k.hover = cell("B2");
    k.editing = true;
    OverlayPopups p = s.paint(k);
    EXPECT_FALSE(p.input_message);
    EXPECT_FALSE(p.link_tip);
    EXPECT_TRUE(shapes_of<shape::Rectangle>(s.painter).empty()) << "no drop-down button while editing";

    k.editing = false;
    // An open list on the cell takes away the input message but leaves the link tip.
    k.list_picker = cell("B2");
    p = s.paint(k);
    EXPECT_FALSE(p.input_message);
    EXPECT_TRUE(p.link_tip);

    // The picker is closed first, so the empty title and text alone account for the missing
    // message.
    k.list_picker.reset();
    s.sheet.validations[0].input_title.clear();
    s.sheet.validations[0].input_message.clear();
    EXPECT_FALSE(s.paint(k).input_message);
}

struct Arrow {
    Vec2 from, to;
};

// The tracer lines of a paint and the boxes with their clips.
std::vector<Arrow> arrows_of(const Painter& painter) {
    std::vector<Arrow> found;
    // Colour tells tracers from other lines, such as the grey connectors of notes.
    for (const auto& l : shapes_of<shape::Line>(painter))
        if (l.color == TRACER) found.push_back({l.from, l.to});
    return found;
}

std::vector<orlith_ui::gui::Shape> boxes_of(const Painter& painter) {
    // Whole shapes are returned, since the clip belongs to the shape and not to its kind.
    std::vector<orlith_ui::gui::Shape> found;
    for (const auto& s : painter.shapes())
        if (const auto* r = std::get_if<shape::Rectangle>(&s.kind); r && r->outline == TRACER) found.push_back(s);
    return found;
}

Vec2 centre(Rect r) { return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; }

TEST(GridOverlays, TracersPointIntoOrOutOfTheActiveCell) {
    struct Case {
        const char* element;
        std::size_t arrows, boxes;
        bool into_active;
    };
    // A range of several cells gets a box, a single cell does not. An element naming another sheet
    // is skipped, and names match without regard to case, as sheet1 does Sheet1. A bare string or
    // an unreadable reference draws nothing. A range that is no string gives way to the cell
    // beside it, so the last case runs from C3.
    const Case cases[] = {
        {R"({"range": "B2:C3"})", 1, 1, true},
        {R"({"cell": "E5"})", 1, 0, false},
        {R"({"range": "B2:C3", "sheet": "Other"})", 0, 0, false},
        {R"({"range": "B2:C3", "sheet": "sheet1"})", 1, 1, true},
        {R"("B2:C3")", 0, 0, false},
        {R"({"range": "not a ref"})", 0, 0, false},
        {R"({"range": 7, "cell": "C3"})", 1, 0, true},
    };
    for (const Case& c : cases) {
        Scene s;
        s.selection.active = cell("E5");
        s.arrows = nlohmann::json::array({nlohmann::json::parse(c.element)});
        Knobs k;
        k.arrows = true;
        (void)s.paint(k);
        const auto arrows = arrows_of(s.painter);
        ASSERT_EQ(arrows.size(), c.arrows) << c.element;
        EXPECT_EQ(boxes_of(s.painter).size(), c.boxes) << c.element;
        if (arrows.empty()) continue;
        const Vec2 active = centre(s.rect("E5"));
        // Only the arrow's end at the active cell is compared, which is enough to tell its
        // direction.
        EXPECT_EQ(c.into_active ? arrows[0].to : arrows[0].from, active) << c.element;
    }
}

TEST(GridOverlays, TracerHeadDotAndBoxGeometry) {
    Scene s;
    s.selection.active = cell("E2");
    s.arrows = nlohmann::json::parse(R"([{"range": "B2:C2"}])");
    Knobs k;
    k.arrows = true;
    (void)s.paint(k);
    const Rect b2 = s.rect("B2"), c2 = s.rect("C2");
    // The arrow starts at the centre of the whole range, halfway from B2's left edge to C2's right
    // edge, not at the centre of one cell.
    const Vec2 start{(b2.min.x + c2.max.x) / 2, (b2.min.y + c2.max.y) / 2};
    const Vec2 end = centre(s.rect("E2"));
    const auto boxes = boxes_of(s.painter);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(std::get<shape::Rectangle>(boxes[0].kind).rect, (Rect{b2.min, c2.max}));
    EXPECT_EQ(std::get<shape::Rectangle>(boxes[0].kind).width, 1.5f);
    const auto dots = shapes_of<shape::Circle>(s.painter);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_EQ(dots[0].centre, start);
    EXPECT_EQ(dots[0].radius, 3);
    const auto heads = shapes_of<shape::Polygon>(s.painter);
    ASSERT_EQ(heads.size(), 1u);
    // A level arrow to the right: u = (1, 0), n = (0, 1).
    ASSERT_EQ(heads[0].points.size(), 3u);
    EXPECT_EQ(heads[0].points[0], end);
    // The tip lies on the centre of E2; the base is 9 points back along u and 4 to either side
    // along n.
    EXPECT_EQ(heads[0].points[1], (Vec2{end.x - 9, end.y + 4}));
    EXPECT_EQ(heads[0].points[2], (Vec2{end.x - 9, end.y - 4}));
    EXPECT_EQ(heads[0].color, TRACER);
}

TEST(GridOverlays, TracerBoxAcrossTheFreezeIsClippedOncePerPane) {
    Scene s;
    s.sheet.freeze = {{2, 2}};
    s.selection.active = cell("F8");
    s.arrows = nlohmann::json::parse(R"([{"range": "B2:D4"}])");
    Knobs k;
    k.arrows = true;
    (void)s.paint(k);
    const auto boxes = boxes_of(s.painter);
    // B2:D4 crosses both freeze lines, below row 2 and right of column B, so it touches four panes
    // and is drawn whole in each, cut by that pane's clip. The first is the frozen corner and the
    // last the part that scrolls both ways.
    ASSERT_EQ(boxes.size(), 4u);
    const Geo& g = *s.geo;
    EXPECT_EQ(boxes[0].clip, (Rect{g.cells.min, {g.cells.min.x + g.frozen_width, g.cells.min.y + g.frozen_height}}));
    EXPECT_EQ(boxes[3].clip, (Rect{{g.cells.min.x + g.frozen_width, g.cells.min.y + g.frozen_height}, g.cells.max}));
}

class GridOverlayFrames : public GridFrame {};

TEST_F(GridOverlayFrames, PinnedNoteHidesDuringAGestureAndReturns) {
    sheet().comments.make_mut()[cell("C3")] = note("Ann", true);
    const auto connectors = [&] {
        std::size_t n = 0;
        // A pinned note is counted by its connector, known by its grey; each match adds 1.
        for (const auto& l : shapes_of<shape::Line>()) n += l.color == Rgba::opaque(0x5A5A5A);
        return n;
    };
    frame();
    EXPECT_EQ(connectors(), 1u);
    // The gesture is set by hand with no pointer input behind it. The note stays in the sheet
    // throughout, so the gesture alone decides whether it shows.
    app.grid.gesture = orlith_ui::grid::GridGesture::SelectCells{};
    frame();
    EXPECT_EQ(connectors(), 0u);
    app.grid.gesture = orlith_ui::grid::GridGesture::None{};
    frame();
    EXPECT_EQ(connectors(), 1u);
}

}  // namespace
