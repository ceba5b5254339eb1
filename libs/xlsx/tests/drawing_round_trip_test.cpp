// Pictures, shapes, ink and charts of every kind saved as a package and read back: what
// comes back equals what was saved, ids aside, after the folds of the file form (theme
// colours as RGB, media types from the part names, the outline an arrow needs, a text
// box's default top anchoring, no text format without text, no histogram categories).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_xlsx/read/read_xlsx.h"
#include "orlith_xlsx/write/write_xlsx.h"
#include "show_drawing.h"

using namespace orlith_xlsx;
using namespace orlith_model::features;
using orlith_core::value::Value;
using orlith_model::cell::Cell;
using orlith_model::sheet::Sheet;
using orlith_model::style::Color;
using orlith_model::workbook::SheetHandle;
using orlith_model::workbook::Workbook;

namespace {

namespace show = orlith_xlsx::testing;

// Row comes before column here, both from zero. The default mode moves and sizes with the cells;
// the pictures ask for MoveOnly.
Anchor at(std::uint32_t row, std::uint32_t col, float width, float height, AnchorMode mode = AnchorMode::MoveAndSize) {
    Anchor a;
    a.cell = {row, col};
    // On the EMU grid (0.2 pixels is 1905 EMU), so nothing is rounded.
    a.dx = 0.2f;
    a.dy = 3;
    a.width = width;
    a.height = height;
    a.mode = mode;
    return a;
}

// The alt text holds quotes, a tab and angle brackets, so it comes back intact only if the
// attribute is escaped. The tab needs a character reference, because XML turns a literal tab in an
// attribute into a space. The row number makes each text different, which exposes swapped
// pictures.
Image picture(std::string mime, std::vector<std::uint8_t> bytes, std::uint32_t row) {
    Image i;
    i.anchor = at(row, 0, 40, 20, AnchorMode::MoveOnly);
    i.data = SharedBytes(std::move(bytes));
    i.mime = std::move(mime);
    i.alt = "shot \"" + std::to_string(row) + "\"\tof <it>";
    return i;
}

// Everything not passed in stays at its default, so the folds applied to unset lines, widths and
// anchoring get exercised.
Shape shape(ShapeKind kind, std::uint32_t row, std::string text) {
    Shape s;
    s.kind = kind;
    s.anchor = at(row, 3, 120, 30);
    s.text = std::move(text);
    return s;
}

// The categories are the same for each series; only the histogram loses them on the way through
// the file.
Series series(std::string name, std::string values) {
    Series s;
    s.name = std::move(name);
    s.categories = "Data!$A$2:$A$4";
    s.values = std::move(values);
    return s;
}

// Makes a Data sheet that the charts refer to and a Drawn sheet with the objects. The tests rely
// on positions: sheet 1 is the drawn one, the empty picture is last, and charts stand in the order
// of their enum values.
Workbook built() {
    Workbook book = Workbook::make();
    book.sheet_mut(0)->name = "Data";
    for (std::uint32_t r = 0; r < 4; ++r) {
        for (std::uint32_t c = 0; c < 4; ++c) {
            // Row 0 holds the headers h0 to h3 and the others r * 10 + c, so B2 is 11. This
            // matches the series, which take names from row 1 and values from rows 2 to 4 of the
            // sheet.
            const Value v = r == 0 ? Value::from("h" + std::to_string(c)) : Value::number(r * 10.0 + c);
            book.sheet_mut(0)->cells.set(r, c, Cell{v, {}, 0});
        }
    }
    book.sheets.push_back(SheetHandle(Sheet::make("Drawn")));
    Sheet& s = *book.sheet_mut(1);
    // One wide column and one tall row make the grid uneven. The first chart is 288 high from row
    // 0 and crosses the row of 45, so its end cannot be found by assuming equal rows.
    LineInfo wide;
    wide.size = 150;
    s.cols.make_mut()[1] = wide;
    LineInfo tall;
    tall.size = 45;
    tall.custom = true;
    s.rows.make_mut()[3] = tall;

    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2};
    // Two entries come back with another type: image/jpg as image/jpeg, and
    // application/octet-stream, whose bytes begin with GIF8, as image/gif. The test corrects them
    // at indices 1 and 9, so the order here must not change.
    s.images = {picture("image/png", png, 0),        picture("image/jpg", {0xFF, 0xD8, 3}, 2),
                picture("image/gif", {'G', 'I', 'F', '8'}, 4), picture("image/bmp", {'B', 'M'}, 6),
                picture("image/tiff", {1}, 8),       picture("image/webp", {2}, 10),
                picture("image/x-emf", {3}, 12),     picture("image/x-wmf", {4}, 14),
                picture("image/svg+xml", {'<'}, 16), picture("application/octet-stream", {'G', 'I', 'F', '8', 9}, 18),
                picture("image/png", {}, 20)};
    s.images[1].anchor.mode = AnchorMode::Absolute;

    // Sets nearly the whole text format at once, with a quote in the font name and markup
    // characters in the text to test escaping.
    Shape rect = shape(ShapeKind::Rectangle, 0, "Two\nlines & <more>");
    rect.fill = Color::Theme(4, -250);
    rect.line = Color::Rgb(0x0000FF);
    rect.format.font_size = 14;
    rect.format.bold = true;
    rect.format.italic = true;
    rect.format.font = "Ar\"ial";
    rect.format.text_color = Color::Rgb(0xFF0000);
    rect.format.text_outline = std::make_pair(Color::Theme(5, 0), 1.5f);
    rect.format.align = ShapeTextAlign::Center;
    rect.format.anchor = ShapeTextAnchor::Middle;
    // The leading line break stands for an empty first paragraph, which has to survive as an empty
    // line.
    Shape rounded = shape(ShapeKind::RoundedRectangle, 2, "\nafter an empty line");
    rounded.format.align = ShapeTextAlign::Right;
    rounded.format.anchor = ShapeTextAnchor::Bottom;
    rounded.format.font_size = 9.5f;
    Shape ellipse = shape(ShapeKind::Ellipse, 4, "");
    ellipse.fill = Color::Rgb(0x00FF00);
    ellipse.format.no_line = true;
    Shape triangle = shape(ShapeKind::Triangle, 6, "tri");
    triangle.format.align = ShapeTextAlign::Left;
    triangle.format.anchor = ShapeTextAnchor::Top;
    Shape line = shape(ShapeKind::Line, 8, "");
    // A width of 0 is a value and differs from an unset one: it must come back as 0 and not as the
    // 0.75 of an outline without a stated width.
    line.format.line_width = 0;
    line.format.line_dash = "lgDashDot";
    line.format.line_cap = "sq";
    Shape coloured_line = shape(ShapeKind::Line, 9, "");
    coloured_line.line = Color::Rgb(0x123456);
    // No line colour is given, so what comes back is the black outline that folded adds for an
    // arrow.
    Shape arrow = shape(ShapeKind::Arrow, 10, "");
    Shape text_box = shape(ShapeKind::TextBox, 12, "boxed");
    text_box.fill = Color::Rgb(0xFFFF00);
    Shape icon = shape(ShapeKind::Icon, 14, "star");
    // Three points separated by semicolons make this a stroke that is kept as ink; the single
    // point of the next ink shape has no semicolon and comes back as a rectangle with its text.
    Shape stroke = shape(ShapeKind::Ink, 16, "0,0;60,15;120,30");
    stroke.fill = Color::Rgb(9u << 16);
    stroke.line = Color::Theme(6, 0);
    Shape refused = shape(ShapeKind::Ink, 18, "5,5");
    refused.fill = Color::Rgb(4u << 16);
    refused.line = Color::Rgb(0x00AA00);
    s.shapes = {rect, rounded, ellipse, triangle, line, coloured_line, arrow, text_box, icon, stroke, refused};

    // Counts through the enum by number, which covers each kind as long as the values run without
    // gaps and Combo stays last. It also puts each chart at the index of its kind, which the
    // histogram lookup in the test depends on.
    for (int k = 0; k <= static_cast<int>(ChartKind::Combo); ++k) {
        Chart c;
        c.kind = static_cast<ChartKind>(k);
        // Each chart starts two rows below the one before, so no two anchors are equal and a swap
        // shows.
        c.anchor = at(static_cast<std::uint32_t>(2 * k), 8, 480, 288);
        c.title = "Chart " + std::string(name(c.kind));
        c.legend = LegendPos::Right;
        c.series = {series("Data!$B$1", "Data!$B$2:$B$4"), series("Data!$C$1", "Data!$C$2:$C$4"),
                    series("Data!$D$1", "Data!$D$2:$D$4")};
        if (c.kind == ChartKind::Bubble) {
            for (auto& one : c.series) one.bubble_sizes = "Data!$D$2:$D$4";
        }
        // In a combo the kind belongs to the series, so one column and two line series check that
        // it is kept for each.
        if (c.kind == ChartKind::Combo) {
            c.series[0].kind = ChartKind::ColumnClustered;
            c.series[1].kind = c.series[2].kind = ChartKind::Line;
        }
        s.charts.push_back(std::move(c));
    }
    return book;
}

// Packs the channels as 0xRRGGBB: 0x34, 0x65 and 0xA4 give 0x3465A4. The result of resolve is
// dereferenced unchecked, so call this for colours that do resolve; folded does so for theme
// colours.
std::uint32_t rgb(Color color, const orlith_model::style::Theme& theme) {
    const auto t = *color.resolve(theme);
    return std::uint32_t{t.r} << 16 | std::uint32_t{t.g} << 8 | t.b;
}

// What the package keeps of a shape: theme colours, but an ink stroke's pen and a theme
// colour past the palette as RGB.
Shape folded(Shape s, const orlith_model::style::Theme& theme) {
    // Taken before the kind is changed below, since the colour fold and the choice of Rectangle
    // both depend on what the shape was when saved.
    const bool stroke = s.kind == ShapeKind::Ink && s.text.find(';') != std::string::npos;
    const auto fold = [&](Color& color) {
        const bool past_palette = color.theme_index() >= orlith_model::style::Theme::COLOR_COUNT;
        if (color.kind() == Color::Kind::Theme && (stroke || past_palette)) color = Color::Rgb(rgb(color, theme));
    };
    if (s.kind == ShapeKind::Icon || (s.kind == ShapeKind::Ink && !stroke)) s.kind = ShapeKind::Rectangle;
    // Must come before the width step, which looks at the line: an arrow with no colour becomes
    // black here and then gets the width 0.75 as well.
    if (s.kind == ShapeKind::Arrow && s.line == Color::Auto() && !s.format.no_line) s.line = Color::Rgb(0);
    if (s.format.no_line) s.line = Color::Auto();
    if (s.text.empty()) {
        // Starts from an empty format and copies the outline fields back, so without text the
        // font, alignment and anchoring are expected to be gone.
        ShapeFormat outline;
        outline.no_line = s.format.no_line;
        outline.line_width = s.format.line_width;
        outline.line_dash = s.format.line_dash;
        outline.line_cap = s.format.line_cap;
        s.format = outline;
    }
    // A written outline states its width.
    if (s.kind != ShapeKind::Ink && !s.format.line_width && (s.line != Color::Auto() || !s.format.line_dash.empty())) s.format.line_width = 0.75f;
    if (s.kind == ShapeKind::TextBox && !s.text.empty() && !s.format.anchor) s.format.anchor = ShapeTextAnchor::Top;
    fold(s.fill);
    fold(s.line);
    if (s.format.text_color) fold(*s.format.text_color);
    if (s.format.text_outline) fold(s.format.text_outline->first);
    return s;
}

// Compares as text so that a mismatch prints readable shapes. The anchor is added separately
// because show() of a shape does not include it.
std::vector<std::string> shapes_of(const std::vector<Shape>& shapes) {
    std::vector<std::string> out;
    for (const auto& s : shapes) out.push_back(show::show(s.anchor) + " " + show::show(s));
    return out;
}

std::vector<std::string> images_of(const std::vector<Image>& images) {
    std::vector<std::string> out;
    // Gives only the number of bytes; the test compares the contents itself.
    for (const auto& i : images) out.push_back(show::show(i) + " " + std::to_string(i.data.size()) + " bytes");
    return out;
}

std::vector<std::string> charts_of(const std::vector<Chart>& charts) {
    std::vector<std::string> out;
    for (const auto& c : charts) {
        std::string line = std::string(name(c.kind)) + " " + show::show(c.anchor) + " " + show::opt(c.title);
        line += " legend " + std::string(name(c.legend));
        for (const auto& one : c.series) line += " | " + show::show_data(one);
        out.push_back(line);
    }
    return out;
}

}  // namespace

TEST(DrawingRoundTrip, EveryObjectComesBackAsSaved) {
    const Workbook book = built();
    const auto bytes = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(bytes) << bytes.error().display();
    const auto read = read::read_xlsx(*bytes);
    ASSERT_TRUE(read) << read.error().display();
    // front() would be invalid on an empty list, but the message is evaluated only when the check
    // fails, and then there is a warning to show.
    EXPECT_TRUE(read->report.warnings().empty()) << read->report.warnings().front();
    const Sheet& before = *book.sheet(1);
    const Sheet& after = *read->workbook.sheet(1);

    std::vector<Image> images(before.images.begin(), before.images.end() - 1);  // the empty picture is left out
    images[1].mime = "image/jpeg";
    images[9].mime = "image/gif";
    EXPECT_EQ(images_of(after.images), images_of(images));
    // Stops at the shorter list, so a wrong number of pictures is reported by the comparison above
    // and does not cause a read out of range.
    for (std::size_t i = 0; i < images.size() && i < after.images.size(); ++i) {
        EXPECT_EQ(after.images[i].data, images[i].data) << i;
    }

    std::vector<Shape> shapes;
    // The expected shapes are the saved ones after folded, with the theme of the saved book,
    // because some theme colours come back as RGB.
    for (const auto& s : before.shapes) shapes.push_back(folded(s, book.theme));
    EXPECT_EQ(shapes_of(after.shapes), shapes_of(shapes));

    std::vector<Chart> charts = before.charts;
    // The index works because built adds the charts in enum order.
    for (auto& one : charts[static_cast<std::size_t>(ChartKind::Histogram)].series) one.categories.reset();
    EXPECT_EQ(charts_of(after.charts), charts_of(charts));
}

// Transparency and the other colour modifiers, and a freeform's paths, come back as saved,
// and a second save of what was read reads back the same again.
TEST(DrawingRoundTrip, ColourModifiersAndFreeformsComeBack) {
    using orlith_model::style::ColorModKind;
    Workbook book = built();
    Sheet& drawn = *book.sheet_mut(1);
    drawn.shapes.clear();
    drawn.charts.resize(1);
    // The shapes and most charts are gone, so an order recorded over them is dropped as well.
    drawn.stacking.clear();
    Shape see_through = shape(ShapeKind::Ellipse, 1, "");
    see_through.fill = Color::Theme(4, 0);
    // A tint followed by an alpha does not fold into the theme tint, so both modifiers must come
    // back beside an unchanged Theme(4, 0).
    see_through.fill_mods = {{ColorModKind::Tint, 40000}, {ColorModKind::Alpha, 50000}};
    see_through.line = Color::Rgb(0x3465A4);
    see_through.line_mods = {{ColorModKind::AlphaMod, 80000}, {ColorModKind::LumMod, 60000}};
    Shape freeform = shape(ShapeKind::Freeform, 3, "");
    freeform.line = Color::Rgb(0x3465A4);
    const PathStep move{PathVerb::MoveTo, {0, 0}}, line{PathVerb::LineTo, {2000, 1000}};
    const PathStep arc{PathVerb::ArcTo, {5, 4, 0, 5400000}}, close{PathVerb::Close, {}};
    // Has paths but no kept geometry: the writer has to build the geometry from the steps, and the
    // first read then supplies the kept text.
    freeform.paths = {ShapePath{2000, 1000, false, true, {move, line, arc, close}}};
    drawn.shapes = {see_through, freeform};
    // Refers into drawn.charts, so the list must not be resized after this; the resize to one
    // chart comes earlier for that reason.
    Series& series = drawn.charts[0].series.at(0);
    series.color = Color::Theme(5, 0);
    // The order counts: the first two combine into the tint, and the alpha stays behind as the one
    // modifier.
    series.color_mods = {{ColorModKind::LumMod, 60000}, {ColorModKind::LumOff, 40000}, {ColorModKind::Alpha, 25000}};

    const auto first = write::write_xlsx(book, XlsxKind::Xlsx);
    ASSERT_TRUE(first) << first.error().display();
    const auto read = read::read_xlsx(*first);
    ASSERT_TRUE(read) << read.error().display();
    const Sheet& after = *read->workbook.sheet(1);
    ASSERT_EQ(after.shapes.size(), 2u);
    EXPECT_EQ(after.shapes[0].fill, see_through.fill);
    EXPECT_EQ(after.shapes[0].fill_mods, see_through.fill_mods);
    EXPECT_EQ(after.shapes[0].line_mods, see_through.line_mods);
    EXPECT_EQ(after.shapes[1].kind, ShapeKind::Freeform);
    EXPECT_EQ(after.shapes[1].paths, freeform.paths);
    ASSERT_TRUE(after.shapes[1].kept_geometry);
    ASSERT_FALSE(after.charts.empty());
    // lumMod and lumOff before the alpha are the tint 400 of the theme colour.
    EXPECT_EQ(after.charts[0].series.at(0).color, Color::Theme(5, 400));
    EXPECT_EQ(after.charts[0].series.at(0).color_mods,
              (std::vector<orlith_model::style::ColorMod>{{ColorModKind::Alpha, 25000}}));

    // This save starts from a model that has kept geometry, which the first did not, so it takes
    // the freeform through a different state.
    const auto second = write::write_xlsx(read->workbook, XlsxKind::Xlsx);
    ASSERT_TRUE(second) << second.error().display();
    const auto again = read::read_xlsx(*second);
    ASSERT_TRUE(again) << again.error().display();
    EXPECT_EQ(shapes_of(again->workbook.sheet(1)->shapes), shapes_of(after.shapes));
    ASSERT_TRUE(again->workbook.sheet(1)->shapes[1].kept_geometry);
    // Equal text shows that the geometry settles after one pass instead of changing a little with
    // each save.
    EXPECT_EQ(again->workbook.sheet(1)->shapes[1].kept_geometry->text, after.shapes[1].kept_geometry->text);
    EXPECT_EQ(again->workbook.sheet(1)->charts.at(0).series.at(0).color_mods, after.charts[0].series.at(0).color_mods);
}
