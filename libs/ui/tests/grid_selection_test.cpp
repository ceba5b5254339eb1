#include <functional>
#include <string>
#include <vector>

#include "controller_fixture.h"
#include "orlith_ui/editor/formula_refs.h"
#include "orlith_ui/grid/paint_selection.h"
#include "orlith_ui/theme/tokens.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_engine::selection::Selection;
using orlith_ui::grid::Geo;
using orlith_ui::gui::Painter;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Rgba;
using orlith_ui::gui::Shape;
namespace shape = orlith_ui::gui::shape;
namespace gesture = orlith_ui::grid::gesture;

constexpr auto TOKENS = orlith_ui::theme::LIGHT;
constexpr float COL = 64 * 0.8f, ROW = 20 * 0.8f;

RangeRef range(const char* a1) { return *RangeRef::parse(a1); }

Selection select(std::vector<const char*> ranges, const char* active) {
    Selection s;
    s.active = s.anchor = *CellRef::parse(active);
    s.ranges.clear();
    for (const char* r : ranges) s.ranges.push_back(range(r));
    return s;
}

// What a pane shows of the selection, by mark.
struct Marks {
    int shading = 0, frame = 0, handle = 0, active_outline = 0, fill_preview = 0, move_preview = 0, column_line = 0,
        marquee = 0;
    bool operator==(const Marks&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Marks& m) {
    return out << "shading " << m.shading << ", frame " << m.frame << ", handle " << m.handle << ", outline "
               << m.active_outline << ", fill " << m.fill_preview << ", move " << m.move_preview << ", column "
               << m.column_line << ", marquee " << m.marquee;
}

Marks marks_of(std::span<const Shape> shapes) {
    Marks m;
    for (const Shape& s : shapes) {
        if (const auto* r = std::get_if<shape::Rectangle>(&s.kind)) {
            if (r->fill == TOKENS.selection_fill) ++m.shading;
            if (r->fill == Rgba::opaque(0xFFFFFF)) ++m.handle;
            if (r->fill == TOKENS.selection_border && r->rect.width() != 6) ++m.frame;
            if (!r->fill && r->outline == TOKENS.selection_border) ++m.active_outline;
            if (!r->fill && r->outline == Rgba::opaque(0x6E6E6E)) ++m.move_preview;
        } else if (const auto* p = std::get_if<shape::Path>(&s.kind)) {
            if (p->color == Rgba::opaque(0x5A5A5A)) m.fill_preview = 1;
            if (p->color == TOKENS.selection_border) m.marquee = 1;
        } else if (const auto* l = std::get_if<shape::Line>(&s.kind)) {
            if (l->color == TOKENS.accent && l->width == 3) ++m.column_line;
        }
    }
    return m;
}

class GridSelection : public Controller {
public:
    GridSelection() { sheet().show_headings = false; }

    orlith_ui::SheetApp& controller() { return app; }

    const orlith_model::sheet::Sheet& shown() { return *doc().wb->sheet(0); }

    std::vector<Shape> paint(const Selection& sel, std::uint32_t row_first = 0, std::uint32_t row_last = 9,
                             Rect clip = {{0, 0}, {800, 600}}) {
        Geo geo = Geo::make(shown(), {{0, 0}, {800, 600}}, 0, 0);
        const RangeRef& current = sel.ranges.back();
        Rect glide{geo.cell_rect(shown(), current.start.row, current.start.col).min,
                   geo.cell_rect(shown(), current.end.row, current.end.col).max};
        Painter painter(clip);
        orlith_ui::grid::paint_selection(painter, geo, shown(), sel, glide, TOKENS, app, row_first, row_last, 0, 5);
        return {painter.shapes().begin(), painter.shapes().end()};
    }

    void copy(const char* source, std::size_t sheet_index) {
        orlith_engine::Clipboard clip;
        clip.wb = doc().wb;
        clip.uid = doc().uid;
        clip.sheet = sheet_index;
        clip.range = clip.first = range(source);
        app.session.clipboard = clip;
    }
};

TEST_F(GridSelection, MarksFollowTheSelectionTheEditAndTheGesture) {
    struct Case {
        const char* name;
        Selection sel;
        std::function<void(GridSelection&)> setup;
        Marks marks;
    };
    const Case cases[] = {
        {"one cell", select({"B2"}, "B2"), [](auto&) {}, {.frame = 4, .handle = 1}},
        {"a range around its active cell", select({"A1:C3"}, "B2"), [](auto&) {},
         {.shading = 4, .frame = 4, .handle = 1}},
        {"two ranges", select({"A1:A2", "C3:D4"}, "C3"), [](auto&) {},
         {.shading = 3, .frame = 4, .handle = 1, .active_outline = 1}},
        {"while editing", select({"B2"}, "B2"), [](GridSelection& t) { t.controller().editor.emplace(); }, {.frame = 4}},
        {"fill drag", select({"B2"}, "B2"),
         [](GridSelection& t) { t.controller().grid.gesture = gesture::Fill{true, range("B2:B5")}; },
         {.frame = 4, .handle = 1, .fill_preview = 1}},
        {"move drag", select({"B2:C3"}, "B2"),
         [](GridSelection& t) { t.controller().grid.gesture = gesture::MoveCells{1, 1, true, 4, 3}; },
         {.shading = 2, .frame = 4, .handle = 1, .move_preview = 1}},
        {"column move", select({"B1:B1048576"}, "B1"),
         [](GridSelection& t) { t.controller().grid.gesture = gesture::MoveColumns{range("B1:B1048576"), true, 4}; },
         {.shading = 1, .frame = 3, .column_line = 1}},  // the bottom band lies far below
        {"copied here", select({"B2"}, "B2"), [](GridSelection& t) { t.copy("A1:B2", 0); },
         {.frame = 4, .handle = 1, .marquee = 1}},
        {"copied on another sheet", select({"B2"}, "B2"), [](GridSelection& t) { t.copy("A1:B2", 1); },
         {.frame = 4, .handle = 1}},
    };
    for (const Case& c : cases) {
        app.editor.reset();
        app.grid.gesture = gesture::None{};
        app.session.clipboard.reset();
        c.setup(*this);
        EXPECT_EQ(marks_of(paint(c.sel)), c.marks) << c.name;
    }
}

TEST_F(GridSelection, ShadingLeavesOutTheActiveCell) {
    std::vector<Rect> shaded;
    for (const auto& s : paint(select({"A1:C3"}, "B2")))
        if (const auto* r = std::get_if<shape::Rectangle>(&s.kind); r && r->fill == TOKENS.selection_fill)
            shaded.push_back(r->rect);
    EXPECT_EQ(shaded, (std::vector<Rect>{{{0, 0}, {3 * COL, ROW}},
                                         {{0, 2 * ROW}, {3 * COL, 3 * ROW}},
                                         {{0, ROW}, {COL, 2 * ROW}},
                                         {{2 * COL, ROW}, {3 * COL, 2 * ROW}}}));
}

TEST_F(GridSelection, TheCopyMarqueeRunsWithThePhase) {
    copy("A1:B2", 0);
    auto first_dash = [&] {
        for (const auto& s : paint(select({"D5"}, "D5")))
            if (const auto* p = std::get_if<shape::Path>(&s.kind)) return p->points;
        return std::vector<orlith_ui::gui::Vec2>{};
    };
    app.copy_phase = 0;
    auto still = first_dash();
    app.copy_phase = 3;
    auto moved = first_dash();
    ASSERT_FALSE(still.empty());
    EXPECT_EQ(still.front(), (orlith_ui::gui::Vec2{0.5f, 0.5f}));
    EXPECT_NE(still, moved);
}

TEST_F(GridSelection, ARangeAcrossTheFrozenRowsIsFramedInBothPanes) {
    sheet().freeze = {{2, 0}};
    Selection sel = select({"A1:B4"}, "A1");
    float split = 2 * ROW;
    auto top = marks_of(paint(sel, 0, 1, {{0, 0}, {800, split}}));
    auto bottom = marks_of(paint(sel, 2, 20, {{0, split}, {800, 600}}));
    // Each pane keeps the bands that come within 4 points of it.
    EXPECT_EQ(top.frame, 3);
    EXPECT_EQ(bottom.frame, 3);
    EXPECT_EQ(top.handle, 0);
    EXPECT_EQ(bottom.handle, 1);
}

}  // namespace

TEST_F(GridSelection, EachReferenceOfTheFormulaBeingTypedIsBoxedInItsColour) {
    app.editor.emplace();
    app.editor->text = "=A1+Sheet2!B2+sheet1!C3:D4+Z99";
    const Rgba first = orlith_ui::editor::REF_COLORS[0], third = orlith_ui::editor::REF_COLORS[2];
    std::vector<Rect> fills, outlines;
    int corners = 0;
    for (const Shape& s : paint(select({"F8"}, "F8"))) {
        const auto* r = std::get_if<shape::Rectangle>(&s.kind);
        if (r == nullptr) continue;
        if (r->fill == Rgba{6, 13, 26, 31}) fills.push_back(r->rect);  // #2E6FD8 at 12 %, premultiplied
        if (r->fill == Rgba{15, 9, 24, 31}) fills.push_back(r->rect);  // #7A4FC9 at 12 %
        if (!r->fill && (r->outline == first || r->outline == third)) {
            EXPECT_EQ(r->width, 1.5f);
            outlines.push_back(r->rect);
        }
        if ((r->fill == first || r->fill == third) && r->rect.width() == 4) ++corners;
    }
    ASSERT_EQ(fills.size(), 2u) << "A1 and C3:D4; the other sheet's B2 and Z99 outside the pane are not boxed";
    EXPECT_EQ(fills[0], (Rect{{0, 0}, {COL, ROW}}));
    EXPECT_EQ(fills[1], (Rect{{2 * COL, 2 * ROW}, {4 * COL, 4 * ROW}}));
    EXPECT_EQ(outlines.size(), 2u);
    EXPECT_EQ(corners, 8);

    app.editor->text = "A1 and B2";
    for (const Shape& s : paint(select({"F8"}, "F8"))) {
        if (const auto* r = std::get_if<shape::Rectangle>(&s.kind)) {
            EXPECT_NE(r->fill, first) << "no boxes for plain text";
        }
    }
}
