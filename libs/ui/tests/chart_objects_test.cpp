/*
 * Checks which shapes a sheet's floating objects (drawn shapes, ink, charts and pictures) leave in
 * the painter. Each test puts objects into the model, calls paint() and compares the result with
 * places worked out from the same grid geometry. That geometry comes from the last grid frame, so
 * a change of zoom or direction needs a call of frame() before paint(). The painter also holds
 * placeholder shapes around some objects, which the counts include.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "grid_frame_fixture.h"
#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/chartview/paint_objects.h"
#include "test_pictures.h"

namespace {

using orlith_core::addr::CellRef;
using orlith_model::features::Anchor;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;
using orlith_ui::gui::Rgba;
using orlith_ui::gui::Vec2;
namespace gui = orlith_ui::gui;
namespace shape = orlith_ui::gui::shape;

// Anchors at B2 and not A1, so that an object's place also depends on the size of the first row
// and column.
Anchor at(float dx, float dy, float width, float height) {
    Anchor a;
    a.cell = *CellRef::parse("B2");
    a.dx = dx;
    a.dy = dy;
    a.width = width;
    a.height = height;
    return a;
}

// Objects on a default sheet (scale 0.8) painted alone, after one grid frame set the geometry up.
class ObjectPaint : public GridFrame {
protected:
    void SetUp() override { frame(); }

    const orlith_ui::grid::Geo& geo() const { return *app.last_geo; }

    // The reference points into the sheet's list of shapes, and adding another shape may move
    // them, so finish changing one before adding the next. Ids follow the current count and start
    // again at 1 after the list is cleared.
    orlith_model::features::Shape& add_shape(ShapeKind kind, std::string text = {}, Anchor anchor = at(0, 0, 100, 50)) {
        orlith_model::features::Shape s;
        s.id = static_cast<std::uint32_t>(sheet().shapes.size() + 1);
        s.kind = kind;
        s.anchor = anchor;
        s.text = std::move(text);
        return sheet().shapes.emplace_back(std::move(s));
    }
    std::vector<orlith_ui::chartview::PaintedObject> paint() {
        // A new painter for each call, so that counts of shapes and the range kept in each painted
        // object start from 0.
        painter = gui::Painter(geo().cells);
        const auto& wb = *doc().wb;
        return orlith_ui::chartview::paint_objects(app, ctx, painter, geo(), wb, 0, *wb.sheet(0), tokens);
    }
    gui::Rect rect_of(const Anchor& a) const { return orlith_ui::chartview::anchor_rect(geo(), a); }
};

TEST_F(ObjectPaint, ShapeColoursDefaultByKind) {
    add_shape(ShapeKind::Rectangle, "in");
    add_shape(ShapeKind::TextBox, "box");
    paint();
    const auto rects = shapes_of<shape::Rectangle>();
    ASSERT_EQ(rects.size(), 2u);  // outlines only: an automatic fill paints nothing
    for (const auto& r : rects) {
        EXPECT_FALSE(r.fill);
        EXPECT_EQ(r.outline, Rgba::opaque(0x606060));
    }
    ASSERT_EQ(texts("in").size(), 1u);
    // The default text colour and place go by kind: white and centred in a rectangle, black from
    // the top left corner in a text box.
    EXPECT_EQ(texts("in")[0].color, Rgba::opaque(0xFFFFFF));
    EXPECT_EQ(texts("in")[0].align, gui::TextAlign::Center);
    const auto box = texts("box");
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(box[0].color, Rgba::opaque(0x000000));
    const gui::Rect r = rect_of(at(0, 0, 100, 50));
    EXPECT_EQ(box[0].pos, (Vec2{r.min.x + 4, r.min.y + 4}));  // left and top
}

TEST_F(ObjectPaint, BodiesFollowTheirKind) {
    auto& rounded = add_shape(ShapeKind::RoundedRectangle);
    rounded.fill = Color::Rgb(0x112233);
    add_shape(ShapeKind::Arrow, {}, at(0, 0, 100, 0));
    paint();
    const auto rects = shapes_of<shape::Rectangle>();
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0].fill, Rgba::opaque(0x112233));
    EXPECT_FLOAT_EQ(rects[0].radii.top_left, 8);  // round(10 × 0.8)

    // A flat arrow still has its 1-point height: the head's base lies 10 back from the tip.
    const gui::Rect a = rect_of(at(0, 0, 100, 0));
    EXPECT_NEAR(a.height(), 0.8f, 1e-4);
    const auto heads = shapes_of<shape::Polygon>();
    ASSERT_EQ(heads.size(), 1u);
    EXPECT_EQ(heads[0].points[0], a.max);
    const float len = std::hypot(a.width(), a.height());
    // u is the arrow's direction with length 1. The corner is the tip, less 10 along u, plus 5
    // along (-u.y, u.x), which is u turned by a quarter. Here the box is 80 wide and 0.8 high, so
    // u is about (1, 0.01) and the corner lies close to 10 left of the tip and 5 below it.
    const Vec2 u{a.width() / len, a.height() / len};
    EXPECT_NEAR(heads[0].points[1].x, a.max.x - 10 * u.x - 5 * u.y, 1e-3);
    EXPECT_NEAR(heads[0].points[1].y, a.max.y - 10 * u.y + 5 * u.x, 1e-3);
}

TEST_F(ObjectPaint, IconsAreFoundByNameIgnoringCase) {
    add_shape(ShapeKind::Icon, "Pie Chart");
    paint();
    // How many shapes an icon takes is left open; it just has to be more than the 2 that an
    // unknown name leaves.
    const std::size_t with_icon = painter.len();
    sheet().shapes.clear();
    add_shape(ShapeKind::Icon, "no such icon");
    paint();
    EXPECT_EQ(painter.len(), 2u);  // the placeholders alone
    EXPECT_GT(with_icon, 2u);
}

TEST_F(ObjectPaint, TextOutlinesDrawEightCopiesFirst) {
    auto& s = add_shape(ShapeKind::Rectangle, "Hi");
    s.format.text_outline = std::pair{Color::Rgb(0xFF0000), 1.5f};
    paint();
    const auto drawn = texts("Hi");
    ASSERT_EQ(drawn.size(), 9u);
    // The outline of 1.5 points is 1.5 × 96 / 72 = 2 pixels, 1.6 at the scale of 0.8, and half of
    // it, 0.8, lies outside the letters. The first copy is shifted by that much to the left and
    // up; the ninth is the text itself, drawn last so that it stays on top.
    const float d = 1.5f * 96 / 72 * 0.8f * 0.5f;
    EXPECT_EQ(drawn[0].color, Rgba::opaque(0xFF0000));
    EXPECT_FLOAT_EQ(drawn[0].pos.x, drawn[8].pos.x - d);
    EXPECT_FLOAT_EQ(drawn[0].pos.y, drawn[8].pos.y - d);
    EXPECT_EQ(drawn[8].color, Rgba::opaque(0xFFFFFF));
}

TEST_F(ObjectPaint, WidePensTurnIntoHighlighters) {
    struct Case {
        std::uint16_t zoom;
        float width;
        bool faint;
    };
    // The painted width decides, not the stored one: the same pen of 10 gives 10 × 0.8 = 8 at 100
    // % and stays solid, but 10 × 0.8 × 1.25 = 10 at 125 % and turns faint.
    for (const Case c : {Case{100, 8, false}, Case{125, 10, true}}) {
        sheet().shapes.clear();
        sheet().zoom = c.zoom;
        frame();
        auto& ink = add_shape(ShapeKind::Ink, "0,0;10,10;junk;20,0");
        // An ink shape keeps its pen width in the red byte of its fill, here 0x0A, and its colour
        // in the line.
        ink.fill = Color::Rgb(0x0A0000);  // pen width 10
        ink.line = Color::Rgb(0x204060);
        paint();
        const auto paths = shapes_of<shape::Path>();
        ASSERT_EQ(paths.size(), 3u);  // the stroke between the placeholders
        // Four entries give three points, because "junk" is skipped and the stroke goes on to
        // 20,0.
        EXPECT_EQ(paths[1].points.size(), 3u);
        EXPECT_FLOAT_EQ(paths[1].width, c.width);
        // The channels are multiplied by the alpha: with 115 of 255, 0x20 = 32 becomes 14, 0x40 =
        // 64 becomes 29 and 0x60 = 96 becomes 43.
        const Rgba want = c.faint ? Rgba{14, 29, 43, 115} : Rgba::opaque(0x204060);
        EXPECT_EQ(paths[1].color, want) << c.zoom;
    }
    sheet().shapes.clear();
    // A single point makes no stroke, so just the placeholders are left.
    add_shape(ShapeKind::Ink, "1,1");
    paint();
    EXPECT_EQ(painter.len(), 2u);
}

TEST_F(ObjectPaint, ChartsSitOnAShadowAndOutlineTheirSourceWhenSelected) {
    struct Case {
        const char* values;
        std::size_t outlines;
        std::uint32_t last_row;
    };
    // Values on another sheet get no outline here, and a range without a sheet name means the
    // chart's own sheet. Rows count from 0, so A5 is row 4 and a whole column ends at row
    // 1,048,575.
    for (const Case c : {Case{"Sheet2!A1:A5", 0, 0}, Case{"A1:A5", 1, 4}, Case{"Sheet1!C:C", 1, 1'048'575}}) {
        sheet().charts.clear();
        orlith_model::features::Chart chart;
        chart.id = 7;
        chart.anchor = at(0, 0, 200, 100);
        orlith_model::features::Series series;
        series.values = c.values;
        chart.series.push_back(series);
        sheet().charts.push_back(chart);
        // Selection goes by the chart's id and brings the source outline, the frame and the
        // handles.
        app.selected_object = 7;
        const auto painted = paint();
        ASSERT_EQ(painted.size(), 1u);
        const gui::Rect r = rect_of(chart.anchor);
        EXPECT_EQ(painted[0].rect, r);
        const auto rects = shapes_of<shape::Rectangle>();
        ASSERT_GE(rects.size(), 3u);
        // The shadow is the chart's own rectangle moved down by 1.5 and comes first, so that the
        // white body covers all but the strip below it.
        EXPECT_EQ(rects[0].rect, (gui::Rect{{r.min.x, r.min.y + 1.5f}, {r.max.x, r.max.y + 1.5f}}));
        EXPECT_EQ(rects[0].fill, (Rgba{0, 0, 0, 0x12}));
        EXPECT_EQ(rects[1].rect, r);
        EXPECT_EQ(rects[1].fill, Rgba::opaque(0xFFFFFF));
        std::size_t outlines = 0;
        for (const auto& o : rects)
            if (o.outline == Rgba::opaque(0x2E6FD8)) {
                ++outlines;
                EXPECT_FLOAT_EQ(o.width, 1.5f);
                EXPECT_FLOAT_EQ(o.rect.max.y, geo().cell_rect(*doc().wb->sheet(0), c.last_row, 0).max.y);
            }
        EXPECT_EQ(outlines, c.outlines) << c.values;
        // The selection frame lies outside the chart. Asking for a left edge beyond the chart's
        // keeps other rectangles of the same grey out of the count.
        const auto frame_rects = std::count_if(rects.begin(), rects.end(), [&](const shape::Rectangle& o) {
            return o.outline == Rgba::opaque(0x787878) && o.rect.min.x < r.min.x;
        });
        EXPECT_EQ(frame_rects, 1);
        const auto handles = shapes_of<shape::Circle>();
        ASSERT_EQ(handles.size(), 16u);  // 8 white discs, each ringed
        // Each disc is followed by its ring, so even positions are discs and odd ones rings,
        // running from the top left corner to the bottom right one.
        EXPECT_EQ(handles[0].centre, r.min);
        EXPECT_EQ(handles[1].color, Rgba::opaque(0x646464));
        EXPECT_EQ(handles[15].centre, r.max);
    }
}

// Axis numbers, category names, the legend and data labels are 9 points at the sheet's
// zoom (12 pixels at 96 dpi, 0.8 window points each at 100 %), dark on the white chart.
TEST_F(ObjectPaint, ChartTextsAreNinePointsAtTheZoomInTheTextColour) {
    const char* names[] = {"North", "South", "East"};
    for (std::uint32_t row = 0; row < 3; ++row) {
        sheet().set_value(row, 0, orlith_core::value::Value::from(names[row]));
        sheet().set_value(row, 1, orlith_core::value::Value::number(10.0 * (row + 1)));
    }
    orlith_model::features::Chart chart;
    chart.id = 1;
    chart.anchor = at(0, 0, 480, 288);
    chart.legend = orlith_model::features::LegendPos::Right;
    chart.data_labels = true;
    orlith_model::features::Series series;
    series.name = "Sales";
    series.categories = "A1:A3";
    series.values = "B1:B3";
    chart.series.push_back(series);
    sheet().charts.push_back(chart);
    for (const std::uint16_t zoom : {100, 200}) {
        sheet().zoom = zoom;
        frame();
        paint();
        // 9 points are 12 pixels, so 9.6 at 100 % and 19.2 at 200 %.
        const float label = 9 * 96.0f / 72 * 0.8f * static_cast<float>(zoom) / 100;
        // One text of each sort: a category name, the series name in the legend, the axis zero and
        // the value of the last row, 10 × 3 = 30.
        for (const char* text : {"North", "Sales", "0", "30"}) {
            const auto found = texts(text);
            ASSERT_FALSE(found.empty()) << text << " at " << zoom << " %";
            // "Sales" is also the one series' title, drawn larger: the smallest is the legend's.
            const auto& smallest = *std::ranges::min_element(found, {}, [](const auto& t) { return t.font.size; });
            EXPECT_NEAR(smallest.font.size, label, 0.01) << text << " at " << zoom << " %";
            EXPECT_GE(smallest.font.size, 7.0f) << text;
            EXPECT_EQ(smallest.color, Rgba::opaque(0x242424)) << text;
        }
    }
}

TEST_F(ObjectPaint, OffScreenObjectsLeaveNoTrace) {
    add_shape(ShapeKind::Rectangle, "far", at(0, 100000, 100, 50));
    orlith_model::features::Image picture;
    picture.id = 9;
    picture.anchor = at(0, 0, 40, 40);
    sheet().images.push_back(picture);
    const auto painted = paint();
    ASSERT_EQ(painted.size(), 1u);
    EXPECT_EQ(painted[0].rect, rect_of(picture.anchor));
    // The picture's range of shapes starts at 0 and ends at the painter's length, so the rectangle
    // far below, although added to the sheet too, painted nothing.
    EXPECT_EQ(painted[0].first, 0u);
    EXPECT_EQ(painted[0].last, painter.len());
    EXPECT_TRUE(texts("far").empty());
}

TEST_F(ObjectPaint, RightToLeftSheetsMoveChartsWithoutFlippingThem) {
    orlith_model::features::Chart chart;
    chart.id = 3;
    chart.anchor = at(0, 0, 200, 100);
    sheet().charts.push_back(chart);
    sheet().right_to_left = true;
    frame();
    const gui::Rect r = rect_of(chart.anchor);
    // A right-to-left sheet mirrors a place x to axis - x, so the chart's left edge becomes its
    // right edge while the width stays. In a grid from 0 to 1000, a chart from 100 to 260 would
    // move to 740 to 900.
    const float axis = geo().rect.min.x + geo().rect.max.x;
    bool found = false;
    for (const auto& body : shapes_of<shape::Rectangle>())
        if (body.fill == Rgba::opaque(0xFFFFFF) && body.rect.max.x - body.rect.min.x == r.width() &&
            body.rect.max.x == axis - r.min.x)
            found = true;
    EXPECT_TRUE(found);
}

TEST_F(ObjectPaint, FloatingPicturesShareTheBoundedCacheByTheirBytes) {
    auto textures = std::make_shared<FakeTextures>();
    ctx.textures = textures;
    const auto add = [&](std::uint32_t id, std::vector<std::uint8_t> bytes, float dx) {
        orlith_model::features::Image picture;
        picture.id = id;
        picture.anchor = at(dx, 0, 40, 40);
        // Each call wraps its bytes in a new buffer, and the cache tells pictures apart by buffer,
        // so the shared id of 1 does not mix up the dark and the light one.
        picture.data = orlith_model::features::SharedBytes(std::move(bytes));
        sheet().images.push_back(std::move(picture));
    };
    // Equal ids and lengths, different pictures (as from two workbooks); a file that does not decode;
    // a strip too wide.
    const auto dark = png(4, 4, 0x10), light = png(4, 4, 0xF0);
    ASSERT_EQ(dark.size(), light.size());
    add(1, dark, 0);
    add(1, light, 50);
    add(2, png_header(4, 4), 100);
    add(3, png(9000, 10, 0x80), 150);
    // The second round shows that neither the textures nor the two failures are worked out again.
    for (int frame = 0; frame < 2; ++frame) {
        ++ctx.frame_number;
        paint();
        const auto images = shapes_of<gui::shape::Image>();
        ASSERT_EQ(images.size(), 2u);
        EXPECT_NE(images[0].texture, images[1].texture);
        EXPECT_EQ(images[1].rect, rect_of(at(50, 0, 40, 40)));
        std::size_t placeholders = 0;
        // Each comparison adds 0 or 1. The two grey boxes are the picture that does not decode and
        // the strip 9,000 wide.
        for (const auto& r : shapes_of<gui::shape::Rectangle>()) placeholders += r.fill == Rgba::opaque(0xE6E6E6);
        EXPECT_EQ(placeholders, 2u);
        EXPECT_EQ(textures->created, 2) << "decoded once";
    }
    // One handle on the sheet: each call of sheet() may hand out a fresh copy.
    auto& images = sheet().images;
    images.erase(images.begin());
    // The dark picture is gone from the sheet; painting in a new frame releases its texture and
    // leaves the light one's.
    ++ctx.frame_number;
    paint();
    EXPECT_EQ(textures->live.size(), 1u) << "a deleted picture's texture goes";
}

}  // namespace
