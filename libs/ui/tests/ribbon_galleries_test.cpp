/*
 * Checks the style tiles and table swatches shape by shape, then the galleries that show them in a
 * popup. The painting tests need no frames: they paint into a painter of their own and compare
 * rectangles, lines and texts in paint order. The gallery tests open a real popup inside a
 * headless window, keep it alive from frame to frame, click a tile by name and check the recorded
 * command and that the popup has closed.
 */
#include <imgui.h>

#include <functional>
#include <string>
#include <vector>

#include "orlith_engine/tables/table_style.h"
#include "orlith_model/style/color.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "ribbon_frames.h"

namespace ribbon = orlith_ui::ribbon;
namespace gui = orlith_ui::gui;
namespace shape = orlith_ui::gui::shape;
using nlohmann::json;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::PatternType;
using orlith_model::style::Style;
using orlith_model::style::Theme;

namespace {

// The shapes are copied in paint order, so an index below also tells the layer. As copies, they
// stay valid when the painter was a temporary.
template <typename Kind>
std::vector<Kind> shapes_of(const gui::Painter& painter) {
    std::vector<Kind> out;
    for (const gui::Shape& s : painter.shapes())
        if (const auto* k = std::get_if<Kind>(&s.kind)) out.push_back(*k);
    return out;
}

// Splits 0xRRGGBB by shifting and cutting to a byte: 0x156082 gives 0x15, 0x60 and 0x82. The tint
// is applied by the model's own function, so the tests check which colour and tint are chosen, not
// the tint arithmetic.
gui::Rgba tinted(std::uint32_t rgb, double tint) {
    const auto t = orlith_model::style::apply_tint(
        {static_cast<std::uint8_t>(rgb >> 16), static_cast<std::uint8_t>(rgb >> 8), static_cast<std::uint8_t>(rgb)},
        tint);
    return {t.r, t.g, t.b, 255};
}

// A tile of 82 by 24. Its corner is away from zero, so a coordinate that leaves out the tile's
// origin does not match.
const gui::Rect TILE{{10, 20}, {92, 44}};

gui::Painter tile(const Style& style, const Theme& theme = {}, bool hovered = false) {
    gui::Painter painter({{0, 0}, {200, 200}});
    ribbon::paint_style_tile(painter, TILE, style, theme, "Name", hovered);
    return painter;
}

}  // namespace

// A double border is a single line of width 3, not two lines, and no border style means no line at
// all.
TEST(StyleTile, BottomBorderWidthByLineStyle) {
    const struct {
        BorderStyle style;
        std::vector<float> widths;
    } cases[] = {{BorderStyle::Double, {3}}, {BorderStyle::Thin, {1}}, {BorderStyle::None, {}}};
    for (const auto& c : cases) {
        Style style;
        style.borders.bottom = {c.style, Color::Rgb(0x112233)};
        std::vector<float> widths;
        for (const shape::Line& line : shapes_of<shape::Line>(tile(style))) {
            widths.push_back(line.width);
            // The line lies 1.5 above the bottom edge, at 42.5 for this tile, whatever its width.
            EXPECT_EQ(line.from.y, TILE.max.y - 1.5f);
            EXPECT_EQ(line.from.x, TILE.min.x);
            EXPECT_EQ(line.to.x, TILE.max.x);
            EXPECT_EQ(line.color, gui::Rgba::opaque(0x112233));
        }
        EXPECT_EQ(widths, c.widths) << static_cast<int>(c.style);
    }
}

TEST(StyleTile, FontSizeIsClampedAndFillFollowsTheTheme) {
    // The size is held between 10 and 15: 26 becomes 15, 8 becomes 10, and 12 stays.
    for (const auto& [size, drawn] : {std::pair{26.0f, 15.0f}, {8.0f, 10.0f}, {12.0f, 12.0f}}) {
        Style style;
        style.font.size = size;
        const auto texts = shapes_of<shape::Text>(tile(style));
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].font.size, drawn) << size;
        EXPECT_EQ(texts[0].color, gui::Rgba::opaque(0)) << "automatic is black";
        // The text is placed 4 from the left edge and at the tile's middle height, (20 + 44) / 2 =
        // 32.
        EXPECT_EQ(texts[0].pos, (gui::Vec2{TILE.min.x + 4, 32}));
    }

    Style themed;
    // The tint is stored in thousandths, so 400 here is the 0.4 expected below.
    themed.fill = {PatternType::Solid, Color::Theme(6, 400), Color()};
    Theme other;
    other.colors[6] = 0x3366CC;
    // Painting the same style with two themes shows that the colour is looked up in the theme
    // passed in and not fixed in the style.
    for (const Theme& theme : {Theme{}, other}) {
        const auto rects = shapes_of<shape::Rectangle>(tile(themed, theme));
        ASSERT_FALSE(rects.empty());
        EXPECT_EQ(rects[0].fill, tinted(theme.colors[6], 0.4));
    }

    // A foreground colour without a pattern does not fill the tile; the ground stays white.
    Style unpatterned;
    unpatterned.fill.fg = Color::Rgb(0xFF0000);
    EXPECT_EQ(shapes_of<shape::Rectangle>(tile(unpatterned))[0].fill, gui::Rgba::opaque(0xFFFFFF));
}

TEST(StyleTile, HoverDrawsTheOrangeOutline) {
    EXPECT_EQ(shapes_of<shape::Rectangle>(tile(Style{})).size(), 2u) << "fill and outline";
    const auto rects = shapes_of<shape::Rectangle>(tile(Style{}, {}, true));
    ASSERT_EQ(rects.size(), 3u);
    // The hover outline is painted last, over the tile, and lies 1.5 outside it on each side: 10 -
    // 1.5 = 8.5 and 92 + 1.5 = 93.5.
    const shape::Rectangle& hover = rects.back();
    EXPECT_EQ(hover.rect, (gui::Rect{{8.5f, 18.5f}, {93.5f, 45.5f}}));
    EXPECT_EQ(hover.outline, gui::Rgba::opaque(0xE87D2B));
    EXPECT_EQ(hover.width, 2);
    EXPECT_FALSE(hover.fill);
}

TEST(TableSwatch, MediumTwoInTheDefaultTheme) {
    // A height of 40 gives five rows of 8: the header from 0 to 8, then four body rows, of which
    // the first starts at 8 and the third at 24.
    const gui::Rect r{{0, 0}, {54, 40}};
    gui::Painter painter({{0, 0}, {100, 100}});
    ribbon::paint_table_swatch(painter, r, orlith_engine::tables::look("TableStyleMedium2"), Theme{});
    const auto rects = shapes_of<shape::Rectangle>(painter);
    const gui::Rgba white = gui::Rgba::opaque(0xFFFFFF), band = tinted(0x156082, 0.8);
    // White ground, the header, rows 1 and 3 (rows 2 and 4 white, in any theme), then the edge.
    ASSERT_EQ(rects.size(), 5u);
    EXPECT_EQ(rects[0].fill, white);
    EXPECT_EQ(rects[1].fill, gui::Rgba::opaque(0x156082));
    EXPECT_EQ(rects[1].rect, (gui::Rect{{0, 0}, {54, 8}}));
    EXPECT_EQ(rects[2].fill, band);
    EXPECT_EQ(rects[2].rect, (gui::Rect{{0, 8}, {54, 16}}));
    EXPECT_EQ(rects[3].fill, band);
    EXPECT_EQ(rects[3].rect.min.y, 24);
    EXPECT_EQ(rects[4].rect, (gui::Rect{{0.5f, 0.5f}, {53.5f, 39.5f}}));
    EXPECT_EQ(rects[4].outline, gui::Rgba::opaque(0xD2D2D2));
    EXPECT_FALSE(rects[4].fill);

    const auto lines = shapes_of<shape::Line>(painter);
    ASSERT_EQ(lines.size(), 15u) << "three dashes a row and no row lines";
    // The dashes start 4 from the left and are spaced by a third of the 46 that remain between
    // margins of 4, at about 4, 19.33 and 34.67.
    const float xs[] = {4, 4 + 46.0f / 3, 4 + 2 * 46.0f / 3};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_FLOAT_EQ(lines[i].from.x, xs[i % 3]);
        EXPECT_FLOAT_EQ(lines[i].to.x - lines[i].from.x, 10);
        EXPECT_FLOAT_EQ(lines[i].from.y, 8.0f * static_cast<float>(i / 3) + 4);
        // The first three dashes are on the header and white; the others are grey.
        EXPECT_EQ(lines[i].color, i < 3 ? white : gui::Rgba::opaque(0x787878)) << i;
    }

    Theme other;
    // The header follows theme colour 4, so changing that slot alone repaints it.
    other.colors[4] = 0x808000;
    gui::Painter repainted({{0, 0}, {100, 100}});
    ribbon::paint_table_swatch(repainted, r, orlith_engine::tables::look("TableStyleMedium2"), other);
    EXPECT_EQ(shapes_of<shape::Rectangle>(repainted)[1].fill, gui::Rgba::opaque(0x808000));
}

TEST(TableSwatch, RowLinesUnderEveryRow) {
    orlith_engine::tables::TableLook look;
    look.line = Color::Rgb(0x00FF00);
    gui::Painter painter({{0, 0}, {100, 100}});
    ribbon::paint_table_swatch(painter, {{0, 0}, {54, 40}}, look, Theme{});
    std::vector<float> ys;
    // The dashes are lines as well, so the row lines are picked out by their colour. The last one,
    // at 40, lies on the bottom edge.
    for (const shape::Line& line : shapes_of<shape::Line>(painter))
        if (line.color == gui::Rgba::opaque(0x00FF00)) ys.push_back(line.from.y);
    EXPECT_EQ(ys, (std::vector<float>{8, 16, 24, 32, 40}));
}

// The galleries drawn in their popups, as the Home tab opens them.
class Galleries : public RibbonFrames {
protected:
    Galleries() { watch_routes(); }

    using Draw = std::function<void(gui::Surface)>;

    void show(float width, const Draw& content, std::vector<Event> events = {}) {
        window_frame(
            [&](gui::Surface) {
                if (without_document) app.session.docs.clear();  // the frame's logic opened a new one
                // The popup is opened inside the window that draws it, since the toolkit resolves
                // its name there. The request is used up in one frame; otherwise the popup would
                // open again after a tile had closed it.
                if (open_) ImGui::OpenPopup("gallery");
                open_ = false;
                // Cleared before the popup is tried, so that it tells of this frame and turns
                // false once the popup has closed.
                popup_open = false;
                // As the buttons open them: both size limits at the gallery's width.
                ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
                if (!ImGui::BeginPopup("gallery")) return;
                popup_open = true;
                popup_width = ImGui::GetWindowWidth();
                content(gui::Surface{ctx, painter});
                ImGui::EndPopup();
            },
            std::move(events));
    }
    // Opens the popup and draws it for a few frames.
    void open(float width, const Draw& content) {
        // The toolkit measures a new popup before it shows it at its final size, so a few frames
        // pass before positions and width are read.
        open_ = true;
        for (int i = 0; i < 3; ++i) show(width, content);
    }
    // A click on a tile of the open popup.
    void click_tile(std::string_view name, float width, const Draw& content) {
        const auto* control = log.find(name);
        ASSERT_NE(control, nullptr) << name;
        const float x = (control->rect.min.x + control->rect.max.x) / 2;
        const float y = (control->rect.min.y + control->rect.max.y) / 2;
        using gui::event::Button;
        // The pointer arrives a frame before the press, so the tile is already hovered when the
        // button goes down.
        show(width, content, {gui::event::PointerMoved{x, y}});
        show(width, content, {Button{x, y, PointerButton::Primary, true, {}}});
        show(width, content, {Button{x, y, PointerButton::Primary, false, {}}});
        // One more frame without events shows whether the release closed the popup.
        show(width, content);
    }
    void cell_styles() { open(ribbon::CELL_STYLE_GALLERY_WIDTH, cell_style_gallery()); }
    Draw cell_style_gallery() {
        return [this](gui::Surface ui) { ribbon::cell_style_gallery(app, ui); };
    }
    Draw table_gallery(std::string command) {
        // The command is captured by copy, because the returned function is called after this one
        // has returned.
        return [this, command](gui::Surface ui) { ribbon::table_gallery(app, ui, command); };
    }
    // Both tiles must have been drawn in the last frame, since their log entries are read
    // directly.
    float span(std::string_view first, std::string_view last) const {
        return log.find(last)->rect.max.x - log.find(first)->rect.min.x;
    }

    bool popup_open = false;
    float popup_width = 0;
    bool without_document = false;

private:
    bool open_ = false;
};

TEST_F(Galleries, CellStylesSixTilesARowAtTheFixedWidth) {
    cell_styles();
    ASSERT_TRUE(popup_open);
    EXPECT_EQ(popup_width, 520);
    EXPECT_EQ(log.find("Normal")->rect.width(), 82);
    EXPECT_EQ(log.find("Normal")->rect.height(), 24);
    // Six tiles of 82 take 492, which leaves 20 for the five gaps between them, 4 each.
    EXPECT_EQ(span("20% - Accent1", "20% - Accent6"), 512);
    EXPECT_GT(log.find("40% - Accent1")->rect.min.y, log.find("20% - Accent6")->rect.max.y) << "a new grid row";

    click_tile("Comma [0]", ribbon::CELL_STYLE_GALLERY_WIDTH, cell_style_gallery());
    EXPECT_EQ(routes, (std::vector<Route>{{"run_command", "home.cellStyle", {{"name", "Comma [0]"}}}}));
    EXPECT_FALSE(popup_open) << "the click closes the popup";
}

TEST_F(Galleries, WithoutADocumentTheyAreEmptyAtFullWidth) {
    without_document = true;
    cell_styles();
    ASSERT_TRUE(popup_open);
    // With nothing inside, the width still comes out right because the size limits set it and not
    // the tiles.
    EXPECT_EQ(popup_width, 520);
    EXPECT_FALSE(drawn("Normal"));
    open(ribbon::TABLE_GALLERY_WIDTH, table_gallery("table.style"));
    EXPECT_EQ(popup_width, 430);
    EXPECT_FALSE(drawn("TableStyleLight1"));
}

TEST_F(Galleries, TableStylesInRowsOfSevenRunTheGivenCommand) {
    open(ribbon::TABLE_GALLERY_WIDTH, table_gallery("table.style"));
    ASSERT_TRUE(popup_open);
    EXPECT_EQ(popup_width, 430);
    // Rows per family: the distinct tops of its swatches.
    const auto rows = [&](std::string_view family, int count) {
        std::vector<float> tops;
        for (int i = 1; i <= count; ++i) {
            const auto* c = log.find("TableStyle" + std::string(family) + std::to_string(i));
            // The swatches are visited in number order, so a top that differs from the last one
            // recorded starts a new row. With seven in a row, 11 dark styles fill one row and put
            // four in a second.
            if (c != nullptr && (tops.empty() || tops.back() != c->rect.min.y)) tops.push_back(c->rect.min.y);
        }
        return tops.size();
    };
    EXPECT_EQ(rows("Light", 21), 3u);
    EXPECT_EQ(rows("Medium", 28), 4u);
    EXPECT_EQ(rows("Dark", 11), 2u);
    // The eighth swatch starts the second row, so it lines up with the first.
    EXPECT_EQ(log.find("TableStyleDark8")->rect.min.x, log.find("TableStyleDark1")->rect.min.x);
    EXPECT_EQ(log.find("TableStyleLight1")->rect.width(), 54);
    EXPECT_EQ(log.find("TableStyleLight1")->rect.height(), 38);

    for (const char* command : {"table.style", "home.formatAsTable"}) {
        routes.clear();
        // The popup is opened afresh for each command because the click on a tile closes it.
        open(ribbon::TABLE_GALLERY_WIDTH, table_gallery(command));
        click_tile("TableStyleMedium9", ribbon::TABLE_GALLERY_WIDTH, table_gallery(command));
        EXPECT_EQ(routes, (std::vector<Route>{{"run_command", command, {{"style", "TableStyleMedium9"}}}}));
        EXPECT_FALSE(popup_open) << command;
        app.message.reset();
    }
}
