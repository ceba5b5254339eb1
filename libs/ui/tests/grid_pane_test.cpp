/*
 * Checks the shapes that painting a pane of cells produces: gridlines, fills, merges, conditional
 * formats, checkboxes, pictures, borders, comment marks, filter buttons and sparklines. Each test
 * sets up the fixture's sheet, calls paint with a range of rows and columns, and picks shapes of
 * one type out of the returned list. That list is in paint order, so an index in it also says what
 * lies on top of what. Tests that loop over cases with conflicting setups start each from a new
 * workbook, which also resets the sheet's display switches.
 */
#include <algorithm>
#include <functional>
#include <optional>

#include "orlith_ui/icons/icon.h"
#include "pane_fixture.h"

namespace {

using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::features::CondFormat;
using orlith_model::features::CfRule;
using orlith_model::style::BorderLine;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::HAlign;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_ui::gui::Rect;
using orlith_ui::gui::Rgba;
using orlith_ui::gui::Shape;
using orlith_ui::gui::Vec2;
namespace shape = orlith_ui::gui::shape;

// Dereferences the parse result unchecked, so it is only for text that is a valid range.
RangeRef range(const char* a1) { return *RangeRef::parse(a1); }

class GridPane : public PaneTest {
protected:
    // Interns the style once and gives its id to each cell of the range, both ends included, even
    // to cells without a value.
    void style(const char* a1, const Style& s) {
        auto id = book.styles.intern(s);
        RangeRef r = range(a1);
        for (auto row = r.start.row; row <= r.end.row; ++row)
            for (auto col = r.start.col; col <= r.end.col; ++col) sheet().set_style(row, col, id);
    }
    // Appends to the sheet's rules and replaces none, so a test wanting one rule per case needs a
    // new workbook each time.
    void cond(const char* a1, CfRule rule) {
        CondFormat format;
        format.ranges = {range(a1)};
        format.rule = std::move(rule);
        sheet().cond_formats.push_back(format);
    }
    // Keeps paint order, so comparing with a literal list checks the order as well as the content.
    static std::vector<std::string> texts(const std::vector<Shape>& shapes) {
        std::vector<std::string> out;
        for (const auto& t : all<shape::Text>(shapes)) out.push_back(t.text);
        return out;
    }
    // The fill is optional, and a rectangle that has none, such as a bare outline, equals no
    // colour and is left out.
    static std::vector<shape::Rectangle> filled(const std::vector<Shape>& shapes, Rgba color) {
        std::vector<shape::Rectangle> out;
        for (const auto& r : all<shape::Rectangle>(shapes))
            if (r.fill == color) out.push_back(r);
        return out;
    }
};

Style fill(std::uint32_t rgb) {
    Style s;
    s.fill = {PatternType::Solid, Color::Rgb(rgb), Color::Auto()};
    return s;
}

TEST_F(GridPane, GridlinesLieOnHalfPixelsVerticalsFirst) {
    struct Case {
        const char* name;
        std::function<void(orlith_model::sheet::Sheet&)> setup;
        std::vector<float> xs;  // verticals, then horizontals follow
    };
    // Two of three columns visible need three verticals, not four: a hidden column has no width
    // and must not draw its edge a second time. The sized cases show the rounding to whole pixels:
    // 64 ends at 50.5 and 32 at 25.5, which fits 51.2 and 25.6 rounded to 51 and 26, less the half
    // pixel.
    const Case cases[] = {
        {"plain", [](auto&) {}, {-0.5f, 50.5f, 101.5f, 153.5f}},
        {"hidden column", [](auto& s) { s.cols.make_mut()[1].hidden = true; }, {-0.5f, 50.5f, 101.5f}},
        {"gridlines off", [](auto& s) { s.show_gridlines = false; }, {}},
        {"a hidden run before a sized column",
         [](auto& s) {
             auto& cols = s.cols.make_mut();
             cols[0].hidden = cols[1].hidden = true;
             cols[2].size = 32;
         },
         {-0.5f, 25.5f}},
        {"only sized columns at a zero default width",
         [](auto& s) {
             s.default_col_width = 0;
             s.cols.make_mut()[1].size = 64;
         },
         {-0.5f, 50.5f}},
    };
    for (const Case& c : cases) {
        // A new workbook keeps one case's hidden or resized columns out of the next. Its headings
        // have to be switched off again, as that setting went with the old book.
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        c.setup(sheet());
        auto lines = all<shape::Line>(paint(0, 1, 0, 2));
        std::vector<float> xs;
        // A vertical has the same x at both ends; the rest are horizontals.
        for (const auto& l : lines)
            if (l.from.x == l.to.x) xs.push_back(l.from.x);
        EXPECT_EQ(xs, c.xs) << c.name;
        // With no gridlines expected there is no first or last line to look at below.
        if (c.xs.empty()) continue;
        // The two painted rows give three horizontals: the top edge, the one between them and the
        // bottom edge. Because the verticals come first, index xs.size() is the first horizontal.
        ASSERT_EQ(lines.size(), c.xs.size() + 3) << c.name;
        EXPECT_EQ(lines[c.xs.size()].from, (Vec2{0, -0.5f})) << c.name;  // the first horizontal
        EXPECT_EQ(lines.back().from.y, 31.5f) << c.name;
        EXPECT_EQ(lines.front().color, Rgba::opaque(0xE1E1E1)) << c.name;
    }
}

// The value in B1 must neither be painted in its zero-width column nor spill into C1.
TEST_F(GridPane, AHiddenColumnShowsNoCell) {
    sheet().set_value(0, 1, Value::from("hidden"));
    sheet().set_value(0, 2, Value::from("shown"));
    sheet().cols.make_mut()[1].hidden = true;
    EXPECT_EQ(texts(paint()), (std::vector<std::string>{"shown"}));
}

// A1 comes before both filled cells, so a painter that finished each cell in turn would put its
// text ahead of the fill of B2 and fail. Fills have to come first because text may run over into a
// neighbour, whose fill would otherwise cover it.
TEST_F(GridPane, EveryFillLiesUnderAllText) {
    sheet().set_value(0, 0, Value::from("a"));
    sheet().set_value(2, 2, Value::from("c"));
    style("B2", fill(0xFF0000));
    style("C3", fill(0x00FF00));
    auto shapes = paint();
    // first_text starts one past the end so that the first text found lowers it; last_fill is
    // overwritten until the last filled rectangle.
    std::size_t first_text = shapes.size(), last_fill = 0;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        if (std::holds_alternative<shape::Text>(shapes[i].kind)) first_text = std::min(first_text, i);
        if (const auto* r = std::get_if<shape::Rectangle>(&shapes[i].kind); r && r->fill) last_fill = i;
    }
    EXPECT_EQ(filled(shapes, Rgba::opaque(0x00FF00)).size(), 1u);
    EXPECT_LT(last_fill, first_text);
}

TEST_F(GridPane, AMergeStartingAboveThePaneIsPaintedOnceFromItsFirstCell) {
    sheet().merges.push_back(range("A1:B3"));
    sheet().set_value(0, 0, Value::from("merged"));
    // Painting starts at the second row, so the merge's first cell, which holds the value, is
    // outside the requested rows. The merge must still be found, and drawn once rather than once
    // for each visible row.
    auto shapes = paint(1, 5);
    auto text = all<shape::Text>(shapes);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].text, "merged");
    EXPECT_FLOAT_EQ(text[0].pos.y, 3 * ROW - text[0].font.size - 0.5f * SCALE);  // bottom of the whole merge
    // No fill of its own: white inside the edges hides the gridlines.
    auto white = filled(shapes, Rgba::opaque(0xFFFFFF));
    ASSERT_EQ(white.size(), 1u);
    // Half a pixel in from each side leaves the gridlines around the merge visible while covering
    // those that would cross it.
    EXPECT_EQ(white[0].rect, (Rect{{0.5f, 0.5f}, {2 * COL - 0.5f, 3 * ROW - 0.5f}}));
}

TEST_F(GridPane, IconSetsDrawTheirIconAndMoveTheText) {
    struct Case {
        const char* set;
        std::uint32_t row;  // values are row + 1
        Rgba color;
        enum { Up, Right, Down, Level, Disc } kind;
    };
    // The values 1 to n spread evenly over the set, so the lowest row gets the first icon and the
    // highest the last: in 3Arrows, row 2 holds 3 and points up, row 0 holds 1 and points down.
    const Case cases[] = {
        {"3Arrows", 2, Rgba::opaque(0x2E9E4F), Case::Up},   {"3Arrows", 1, Rgba::opaque(0xF2B82E), Case::Right},
        {"3Arrows", 0, Rgba::opaque(0xD13B2F), Case::Down}, {"5Rating", 4, Rgba::opaque(0x2B7CD3), Case::Level},
        {"3TrafficLights1", 0, Rgba::opaque(0xD13B2F), Case::Disc},
    };
    for (const Case& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        // The set's name begins with its number of icons, and as many rows are filled.
        std::uint32_t n = c.set[0] == '5' ? 5 : 3;
        for (std::uint32_t r = 0; r < n; ++r) sheet().set_value(r, 0, Value::number(r + 1));
        Style left;
        // Left alignment makes the text's x independent of its width, which the check at the end
        // of the loop relies on.
        left.align.h = HAlign::Left;
        style(n == 5 ? "A1:A5" : "A1:A3", left);
        cond(n == 5 ? "A1:A5" : "A1:A3", CfRule{CfRule::IconSet{c.set, {}, false, true}});
        auto shapes = paint(c.row, c.row, 0, 0);
        // h is half the icon's size. The icon starts 2 from the cell's left edge and is centred on
        // the row's height.
        float h = 6 * SCALE, cx = 2 + h, cy = c.row * ROW + ROW / 2;
        auto polygons = all<shape::Polygon>(shapes);
        switch (c.kind) {
            case Case::Up:
            case Case::Right:
            case Case::Down: {
                ASSERT_EQ(polygons.size(), 1u) << c.set << c.row;
                EXPECT_EQ(polygons[0].color, c.color);
                // An arrow's first point is its tip, which lies h from the centre in the direction
                // it points; that one point is enough to tell the three arrows apart.
                Vec2 tip = c.kind == Case::Up ? Vec2{cx, cy - h} : c.kind == Case::Down ? Vec2{cx, cy + h} : Vec2{cx + h, cy};
                EXPECT_NEAR(polygons[0].points[0].x, tip.x, 1e-4) << c.set << c.row;
                EXPECT_NEAR(polygons[0].points[0].y, tip.y, 1e-4) << c.set << c.row;
                break;
            }
            case Case::Level: {
                // A level icon is a grey ring with a bar in it, and the bar's height carries the
                // value.
                auto rings = all<shape::Circle>(shapes);
                ASSERT_EQ(rings.size(), 1u);
                EXPECT_EQ(rings[0].color, Rgba::opaque(0xA0A0A0));
                auto bars = filled(shapes, c.color);
                ASSERT_EQ(bars.size(), 1u);
                EXPECT_NEAR(bars[0].rect.height(), 12 * SCALE - 4, 1e-4);  // full
                break;
            }
            case Case::Disc: {
                auto discs = all<shape::Circle>(shapes);
                ASSERT_EQ(discs.size(), 1u);
                EXPECT_EQ(discs[0].color, c.color);
                // A disc without a ring width is filled, unlike the ring of the level icon.
                EXPECT_FALSE(discs[0].ring_width);
                break;
            }
        }
        auto text = all<shape::Text>(shapes);
        ASSERT_EQ(text.size(), 1u) << c.set;
        // The text begins after a fixed 15 units for the icon plus the usual 2.5 of padding, both
        // scaled, whichever icon is drawn.
        EXPECT_FLOAT_EQ(text[0].pos.x, 15 * SCALE + 2.5f * SCALE) << c.set;
    }
}

TEST_F(GridPane, DataBarsAreSolidOrAGradientMeshWithAnOutline) {
    for (bool gradient : {false, true}) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        sheet().set_value(0, 0, Value::number(0));
        sheet().set_value(1, 0, Value::number(10));
        using orlith_model::features::CfValueKind;
        cond("A1:A2", CfRule{CfRule::DataBar{CfValueKind{CfValueKind::Min{}}, CfValueKind{CfValueKind::Max{}},
                                             Color::Rgb(0x638EC6), gradient, true}});
        // Only A2 is painted. It holds the maximum, 10, so its bar is certain to have a length,
        // while A1 holds the minimum.
        auto shapes = paint(1, 1, 0, 0);
        Rgba c = Rgba::opaque(0x638EC6);
        auto meshes = all<shape::Mesh>(shapes);
        if (!gradient) {
            EXPECT_TRUE(meshes.empty());
            auto bars = filled(shapes, c);
            ASSERT_EQ(bars.size(), 1u);
            // The bar keeps 2 pixels away from the cell's left and top edges.
            EXPECT_EQ(bars[0].rect.min, (Vec2{2, ROW + 2}));
            continue;
        }
        ASSERT_EQ(meshes.size(), 1u);
        // One part bar colour to three parts white, as 765 is 3 * 255. For red, (99 + 765) / 4 =
        // 216; green gives 226 and blue 240.
        Rgba light{(0x63 + 765) / 4, (0x8E + 765) / 4, (0xC6 + 765) / 4, 255};
        // Corners 0 and 3 have the full colour and 1 and 2 the light one, so the colour fades from
        // one side to the other. The indices make two triangles that share the diagonal from 0 to
        // 2.
        EXPECT_EQ(meshes[0].colors, (std::vector<Rgba>{c, light, light, c}));
        EXPECT_EQ(meshes[0].indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
        auto outlines = all<shape::Rectangle>(shapes);
        EXPECT_TRUE(std::ranges::any_of(outlines, [&](const auto& r) { return r.outline == c && !r.fill; }));
    }
}

TEST_F(GridPane, CheckboxFormatShowsABoxForBooleansAndEmptyCells) {
    struct Case {
        const char* name;
        std::optional<Value> value;
        std::optional<Rgba> box;
        const char* text;
    };
    // An empty cell looks like an unticked one. A number is no boolean, so it keeps its ordinary
    // text even with the checkbox format. The text is null where a box is expected and is read
    // only when there is none.
    const Case cases[] = {
        {"true", Value::boolean(true), Rgba::opaque(0x107C41), nullptr},
        {"false", Value::boolean(false), Rgba::opaque(0xFFFFFF), nullptr},
        {"empty", std::nullopt, Rgba::opaque(0xFFFFFF), nullptr},
        {"number", Value::number(1), std::nullopt, "1"},
    };
    for (const Case& c : cases) {
        book = orlith_model::workbook::Workbook::make();
        sheet().show_headings = false;
        sheet().show_gridlines = false;
        Style box;
        box.num_fmt = orlith_model::style::NumFmt("checkbox");
        style("A1", box);
        // The empty case writes nothing, so the cell has a style but no value.
        if (c.value) sheet().set_value(0, 0, *c.value);
        auto shapes = paint(0, 0, 0, 0);
        auto rects = all<shape::Rectangle>(shapes);
        if (c.box) {
            ASSERT_FALSE(rects.empty()) << c.name;
            EXPECT_EQ(rects[0].fill, c.box) << c.name;
            // The box grows with the font, here 11 scaled, times 1.2, but stays between 8 and 24
            // pixels.
            EXPECT_NEAR(rects[0].rect.width(), std::clamp(11 * SCALE * 1.2f, 8.f, 24.f), 1e-4) << c.name;
            EXPECT_TRUE(all<shape::Text>(shapes).empty()) << c.name;
        } else {
            EXPECT_TRUE(rects.empty()) << c.name;
            EXPECT_EQ(texts(shapes), (std::vector<std::string>{c.text})) << c.name;
        }
    }
}

TEST_F(GridPane, APictureCellShowsOnlyItsPictureBordersAndComment) {
    Style bordered;
    bordered.borders.bottom = BorderLine{BorderStyle::Thin, Color::Rgb(0x0000FF)};
    style("A1", bordered);
    sheet().set_picture(0, 0, orlith_core::Shared<orlith_model::cell::CellPicture>(orlith_model::cell::CellPicture{}));
    sheet().comments.make_mut()[{0, 0}] = orlith_model::features::Comment{};
    // Without gridlines the bottom border is the one line left to count.
    sheet().show_gridlines = false;
    auto shapes = paint(0, 0, 0, 0);
    EXPECT_TRUE(all<shape::Text>(shapes).empty());
    // An empty picture cannot be shown: its placeholder, a framed landscape with a sun.
    const auto frames = all<shape::Rectangle>(shapes);
    EXPECT_TRUE(std::ranges::any_of(frames, [](const auto& r) { return r.outline == Rgba::opaque(0x828282); }));
    auto lines = all<shape::Line>(shapes);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].color, Rgba::opaque(0x0000FF));
    EXPECT_EQ(all<shape::Polygon>(shapes).size(), 2u);  // the landscape and the comment mark
}

// A merge is one area, yet its top edge is drawn column by column, each part with the border of
// the cell beneath it: red over A, blue over B. An automatic border colour comes out black.
TEST_F(GridPane, MergedEdgesTakeEachColumnsLookAndCornersMarkComments) {
    sheet().show_gridlines = false;
    sheet().merges.push_back(range("A1:B2"));
    Style red, blue, diagonal;
    red.borders.top = BorderLine{BorderStyle::Thin, Color::Rgb(0xFF0000)};
    blue.borders.top = BorderLine{BorderStyle::Thin, Color::Rgb(0x0000FF)};
    diagonal.borders.diag_down = BorderLine{BorderStyle::Thin, Color::Auto()};
    style("A1", red);
    style("B1", blue);
    style("D4", diagonal);
    auto& comments = sheet().comments.make_mut();
    comments[{3, 3}] = orlith_model::features::Comment{};
    orlith_model::features::Comment threaded;
    threaded.threaded = true;
    comments[{0, 0}] = threaded;
    auto shapes = paint(0, 5, 0, 5);
    std::vector<std::pair<Vec2, Rgba>> tops;
    for (const auto& l : all<shape::Line>(shapes)) tops.emplace_back(l.from, l.color);
    // The list is compared whole, so an extra line, such as an inner edge of the merge, would fail
    // too.
    EXPECT_EQ(tops, (std::vector<std::pair<Vec2, Rgba>>{{{0, 0}, Rgba::opaque(0xFF0000)},
                                                         {{COL, 0}, Rgba::opaque(0x0000FF)},
                                                         {{3 * COL, 3 * ROW}, Rgba::opaque(0x000000)}}));
    auto marks = all<shape::Polygon>(shapes);
    ASSERT_EQ(marks.size(), 2u);
    float k = 6 * SCALE;
    // The mark of A1 comes first although the comment on D4 was added first. A threaded comment is
    // purple and a plain one red.
    EXPECT_EQ(marks[0].color, Rgba::opaque(0x8855C8));
    // The mark is a right triangle in the top right corner of the whole merge, at 2 * COL, and not
    // of A1 alone.
    EXPECT_EQ(marks[0].points, (std::vector<Vec2>{{2 * COL, 0}, {2 * COL, k}, {2 * COL - k, 0}}));
    EXPECT_EQ(marks[1].color, Rgba::opaque(0xD02E2E));
}

TEST_F(GridPane, FilterButtonsShowTheFilterIconOnFilteredColumns) {
    // Paints an icon by itself and returns the kinds of its shapes in order. The expectation
    // therefore follows the icon when it is redrawn, but compares neither positions nor colours.
    auto icon_kinds = [](Rect r, orlith_ui::icons::Icon icon) {
        orlith_ui::gui::Painter p({{0, 0}, {800, 600}});
        orlith_ui::icons::paint(p, r, icon, Rgba::opaque(0x464646));
        std::vector<std::size_t> kinds;
        for (const auto& s : p.shapes()) kinds.push_back(s.kind.index());
        return kinds;
    };
    orlith_model::features::AutoFilter filter;
    filter.range = range("A1:B5");
    // The criterion is on index 1, so B1 gets the filter icon while A1 keeps the chevron.
    filter.criteria.push_back({1, orlith_model::features::FilterCriterion{}});
    sheet().autofilter = filter;
    orlith_model::features::Table off;
    off.range = range("D1:E5");
    off.header_row = true;
    // This table has a header row but its buttons are off; with them D1 and E1 would raise the
    // count of faces from two to four.
    off.filter_button = false;
    sheet().tables.push_back(off);
    sheet().show_gridlines = false;
    auto shapes = paint();
    std::vector<std::size_t> faces;
    for (std::size_t i = 0; i < shapes.size(); ++i)
        if (const auto* r = std::get_if<shape::Rectangle>(&shapes[i].kind); r && r->fill == Rgba::opaque(0xFAFAFA))
            faces.push_back(i);
    ASSERT_EQ(faces.size(), 2u);
    const std::pair<std::size_t, orlith_ui::icons::Icon> buttons[] = {{faces[0], orlith_ui::icons::Icon::ChevronDown},
                                                                      {faces[1], orlith_ui::icons::Icon::Filter}};
    for (auto [at, icon] : buttons) {
        const auto& face = std::get<shape::Rectangle>(shapes[at].kind);
        EXPECT_EQ(face.outline, Rgba::opaque(0xAAAAAA));
        // The icon is inset by 1.5 on each side of the button's face. Its shapes follow the face
        // directly in the list, so as many as the icon has are read from there.
        Rect inner{{face.rect.min.x + 1.5f, face.rect.min.y + 1.5f}, {face.rect.max.x - 1.5f, face.rect.max.y - 1.5f}};
        auto expected = icon_kinds(inner, icon);
        std::vector<std::size_t> drawn;
        for (std::size_t i = at + 1; i < shapes.size() && drawn.size() < expected.size(); ++i)
            drawn.push_back(shapes[i].kind.index());
        EXPECT_EQ(drawn, expected);
    }
    // The button sits at the right of its cell, 2 scaled units in from the edge of column B.
    EXPECT_NEAR(std::get<shape::Rectangle>(shapes[faces[1]].kind).rect.max.x, 2 * COL - 2 * SCALE, 1e-4);
}

TEST_F(GridPane, SparklinesDrawTheirSourceInsideTheirCellInsetByThree) {
    // The source values are 0, 1, 2, 0, so the line both rises and falls.
    for (std::uint32_t row = 0; row < 4; ++row) sheet().set_value(row, 0, Value::number(row % 3));
    struct Case {
        const char* what;
        const char* cell;
        Color color;
        std::optional<Rgba> drawn;  // none: nothing of the sparkline shows
    };
    // B12 is row 11 counted from zero and the pane ends at row 9, so its sparkline must leave no
    // path at all.
    const Case cases[] = {
        {"automatic", "B2", Color::Auto(), Rgba::opaque(0x2B7CD3)},
        {"its own colour", "B2", Color::Rgb(0xC00000), Rgba::opaque(0xC00000)},
        {"below the pane", "B12", Color::Auto(), std::nullopt},
    };
    for (const Case& c : cases) {
        orlith_model::features::Sparkline line;
        line.cell = *orlith_core::addr::CellRef::parse(c.cell);
        line.source = "A1:A4";
        line.color = c.color;
        // Assigning the list, not appending to it, leaves one sparkline per case.
        sheet().sparklines = {line};
        const auto paths = all<shape::Path>(paint(0, 9, 0, 5));
        ASSERT_EQ(paths.size(), c.drawn ? 1u : 0u) << c.what;
        if (!c.drawn) continue;
        EXPECT_EQ(paths[0].color, *c.drawn) << c.what;
        ASSERT_EQ(paths[0].points.size(), 4u) << c.what;
        // The rectangle of B2, less 3 pixels on each side.
        const Rect inside{{COL + 3, ROW + 3}, {2 * COL - 3, 2 * ROW - 3}};
        for (const Vec2 p : paths[0].points)
            EXPECT_TRUE(p.x >= inside.min.x && p.x <= inside.max.x && p.y >= inside.min.y && p.y <= inside.max.y)
                << c.what << ' ' << p.x << ',' << p.y;
        // The line spans the area, less the renderer's own margin.
        EXPECT_NEAR(paths[0].points[0].x, inside.min.x, 1.5) << c.what;
        EXPECT_NEAR(paths[0].points[3].x, inside.max.x, 1.5) << c.what;
    }
}

}  // namespace
