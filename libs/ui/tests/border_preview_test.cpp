/*
 * Checks how cell borders are drawn in the sample and in the preset buttons' icons. Both fixtures
 * draw one frame, work out from the widget's rectangle where each side should run, and ask along()
 * what was painted there. It turns the shapes into short strings, so a whole drawing compares as a
 * list of six. The painter's shapes belong to the latest frame, so a test reads them before it
 * draws again.
 */
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "orlith_ui/border_preview/preset_button.h"
#include "orlith_ui/border_preview/sample.h"
#include "widget_frames.h"

namespace {

using namespace orlith_ui::gui;
using orlith_model::style::BorderLine;
using orlith_model::style::Borders;
using orlith_model::style::BorderStyle;
using orlith_model::style::Color;
using orlith_model::style::Theme;

// Eight characters hold the sign, six digits and the closing zero. Alpha is left out, so colours
// that differ only in opacity read the same.
std::string hex(Rgba c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

// Whether p lies on the segment between its ends, the ends left out.
bool strictly_on(Vec2 p, Vec2 from, Vec2 to) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float cross = (p.x - from.x) * dy - (p.y - from.y) * dx;
    const float dot = (p.x - from.x) * dx + (p.y - from.y) * dy;
    const float length2 = dx * dx + dy * dy;
    // The cross product over the length is the distance from the line, so p may stray by less than
    // 0.01. The dot product runs from 0 at one end to the squared length at the other; the margins
    // leave both ends out, and a segment of no length holds no point.
    return std::abs(cross) < 0.01f * std::sqrt(length2) && dot > 0.01f && dot < length2 - 0.01f;
}

// What was drawn along a segment: "line w3 #242424", "guide r0.5 #BEBEBE" (dots), or "" for nothing.
// One dot is no guide: a crossing guide starts on the segment.
std::string along(std::span<const Shape> shapes, Vec2 from, Vec2 to) {
    std::string found;
    const shape::Circle* first_dot = nullptr;
    int dots = 0;
    for (const Shape& s : shapes) {
        if (const auto* line = std::get_if<shape::Line>(&s.kind)) {
            // The ends must match exactly and in this order, so a line drawn from the other end is
            // not found. Matches are appended, so a side painted twice gives a longer string and
            // fails the comparison.
            if (line->from == from && line->to == to)
                found += "line w" + std::to_string(static_cast<int>(line->width)) + " " + hex(line->color);
        } else if (const auto* dot = std::get_if<shape::Circle>(&s.kind)) {
            if (!strictly_on(dot->centre, from, to)) continue;
            // The first dot stands for the whole guide; the radius and colour of the later ones
            // are not compared.
            if (dots++ == 0) first_dot = dot;
        }
    }
    if (dots > 1) {
        char radius[16];
        // The %g form prints 0.5 without trailing zeros, as the expected strings have it.
        std::snprintf(radius, sizeof radius, "%g", first_dot->radius);
        found += std::string("guide r") + radius + " " + hex(first_dot->color);
    }
    return found;
}

// Draws the sample and reads it back side by side. Each call to sides() also refreshes box, and a
// test may go on to read the painter until the next call.
class Preview : public WidgetFrames {
protected:
    // The six sides as drawn: top, bottom, left, right, diagonal down, diagonal up.
    std::vector<std::string> sides(const Borders& borders, const Theme& theme = {}) {
        frame([&](Surface ui) {
            orlith_ui::border_preview::sample(ui, borders, theme);
            // ImGui reports the rectangle of the last item, so it has to be read right after the
            // sample and inside the same frame.
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            box = {{min.x, min.y}, {max.x, max.y}};
        });
        // The cell's outline sits 30 inside the paper at the left and right and 20 at the top and
        // bottom.
        const float l = box.min.x + 30, r = box.max.x - 30, t = box.min.y + 20, b = box.max.y - 20;
        const auto shapes = painter.shapes();
        return {along(shapes, {l, t}, {r, t}), along(shapes, {l, b}, {r, b}), along(shapes, {l, t}, {l, b}),
                along(shapes, {r, t}, {r, b}), along(shapes, {l, t}, {r, b}), along(shapes, {l, b}, {r, t})};
    }

    Rect box;
};

TEST_F(Preview, PaperOutlineAndGuidesForMissingEdgesOnly) {
    const std::string guide = "guide r0.5 #BEBEBE";
    // Missing edges get a dotted guide, while missing diagonals get nothing.
    EXPECT_EQ(sides(Borders{}), (std::vector<std::string>{guide, guide, guide, guide, "", ""}));
    EXPECT_EQ(box.max.x - box.min.x, 248);
    EXPECT_EQ(box.max.y - box.min.y, 104);
    const auto* paper = std::get_if<shape::Rectangle>(&painter.shapes().front().kind);
    ASSERT_NE(paper, nullptr);
    EXPECT_EQ(paper->rect, box);
    EXPECT_EQ(paper->fill, Rgba::opaque(0xFFFFFF));
    EXPECT_EQ(paper->outline, Rgba::opaque(0x505050));  // the headless context is dark
    EXPECT_EQ(paper->radii, (Corners{4, 4, 4, 4}));
    ctx.theme_preference = ThemePreference::Light;
    sides(Borders{});
    // The earlier pointer went into the last frame's shapes, so it is looked up again. The paper
    // stays white in both themes; only its outline changes.
    paper = std::get_if<shape::Rectangle>(&painter.shapes().front().kind);
    EXPECT_EQ(paper->fill, Rgba::opaque(0xFFFFFF));
    EXPECT_EQ(paper->outline, Rgba::opaque(0xD1D1D1));

    Borders outline;
    outline.left = outline.right = outline.top = outline.bottom = BorderLine{BorderStyle::Thin, Color::Auto()};
    const std::string thin = "line w1 #000000";
    EXPECT_EQ(sides(outline), (std::vector<std::string>{thin, thin, thin, thin, "", ""}));
    // along() passes over a single dot, so this looks for stray ones anywhere in the drawing.
    for (const Shape& s : painter.shapes())
        if (const auto* dot = std::get_if<shape::Circle>(&s.kind)) ADD_FAILURE() << "a guide dot at " << dot->centre.x;
}

TEST_F(Preview, SidesPaintInTheirStylesAndResolvedColours) {
    Theme theme;
    theme.colors[4] = 0x4080C0;
    Borders borders;
    // The tint counts in thousandths: -250 is the -0.25 handed to apply_tint below.
    borders.top = {BorderStyle::Medium, Color::Theme(4, -250)};
    borders.bottom = {BorderStyle::Thick, Color::Rgb(0x00FF00)};
    borders.left = {BorderStyle::Thin, Color::Theme(20, 0)};  // past the theme's twelve: black
    borders.diag_down = {BorderStyle::Thin, Color::Auto()};
    // The right side is left unset on purpose: among styled sides it must still get its guide.
    borders.diag_up = {BorderStyle::Thick, Color::Theme(1, 0)};
    const auto tinted = orlith_model::style::apply_tint({0x40, 0x80, 0xC0}, -0.25);
    const std::string top = "line w2 " + hex(Rgba{tinted.r, tinted.g, tinted.b, 255});
    EXPECT_EQ(sides(borders, theme), (std::vector<std::string>{top, "line w3 #00FF00", "line w1 #000000",
                                                               "guide r0.5 #BEBEBE", "line w1 #000000",
                                                               "line w3 #000000"}));
    // Makes sure that the tint changes the colour at all; otherwise an ignored tint could go
    // unnoticed.
    EXPECT_NE(top, "line w2 #4080C0");
}

// Draws a single preset button and reads its icon back. The response of the latest frame is kept,
// since the places of the lines are worked out from its rectangle.
class PresetButton : public WidgetFrames {
protected:
    // The icon's six lines as drawn: top, bottom, left, right, inside horizontal, inside vertical.
    std::vector<std::string> icon(std::string_view preset) {
        frame([&](Surface ui) { response = orlith_ui::border_preview::preset_button(ui, "Label", preset); });
        const float x0 = response.rect.min.x, cy = (response.rect.min.y + response.rect.max.y) / 2;
        // The icon is 20 wide and 16 high, starts 6 from the button's left edge and is centred on
        // its height; the inside lines cross at 16 and cy.
        const float l = x0 + 6, r = x0 + 26, mx = x0 + 16, t = cy - 8, b = cy + 8;
        const auto shapes = painter.shapes();
        return {along(shapes, {l, t}, {r, t}),  along(shapes, {l, b}, {r, b}), along(shapes, {l, t}, {l, b}),
                along(shapes, {r, t}, {r, b}),  along(shapes, {l, cy}, {r, cy}), along(shapes, {mx, t}, {mx, b})};
    }

    orlith_ui::widgets::Response response;
};

// The six entries are in the order icon() returns them. A preset decides for each line whether it
// is thin, thick or left as a guide, so "topThickBottom" gives a thin top, a thick bottom and four
// guides.
TEST_F(PresetButton, PresetsPaintTheirLinesAndGuideTheRest) {
    ctx.theme_preference = ThemePreference::Light;
    const std::string guide = "guide r0.45 #B0B0B0", thin = "line w1 #242424", thick = "line w3 #242424";
    struct Case {
        std::string_view preset;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"thickOutside", {thick, thick, thick, thick, guide, guide}},
        {"all", {thin, thin, thin, thin, thin, thin}},
        {"inside", {guide, guide, guide, guide, thin, thin}},
        {"topThickBottom", {thin, thick, guide, guide, guide, guide}},
        {"right", {guide, guide, guide, thin, guide, guide}},
        // Names match exactly; anything else is all guides.
        {"none", {guide, guide, guide, guide, guide, guide}},
        {"Thick", {guide, guide, guide, guide, guide, guide}},
        {"Top", {guide, guide, guide, guide, guide, guide}},
    };
    for (const Case& c : cases) EXPECT_EQ(icon(c.preset), c.lines) << c.preset;
    // The dark theme changes the colours of lines and guides but not their widths or dot size.
    ctx.theme_preference = ThemePreference::Dark;
    EXPECT_EQ(icon("topBottom"), (std::vector<std::string>{"line w1 #EEEEEE", "line w1 #EEEEEE",
                                                           "guide r0.45 #707070", "guide r0.45 #707070",
                                                           "guide r0.45 #707070", "guide r0.45 #707070"}));
}

TEST_F(PresetButton, AtLeast254By26WithTheLabelBesideTheIcon) {
    icon("top");
    EXPECT_EQ(response.rect.max.x - response.rect.min.x, 254);
    EXPECT_EQ(response.rect.max.y - response.rect.min.y, 26);
    const shape::Text* label = nullptr;
    // Keeps the last text drawn, which is the label as long as the button paints no other text
    // after it.
    for (const Shape& s : painter.shapes())
        if (const auto* text = std::get_if<shape::Text>(&s.kind)) label = text;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Label");
    // The text starts 10 past the icon's right edge at 26. Half of the height of 26 with an anchor
    // of 0.5 centres it vertically.
    EXPECT_EQ(label->pos, (Vec2{response.rect.min.x + 36, response.rect.min.y + 13}));
    EXPECT_EQ(label->anchor, (Vec2{0, 0.5f}));
    EXPECT_EQ(label->font.family, "ui");
    EXPECT_EQ(label->font.size, 12.5f);

    // Sixty wide letters do not fit into 254, so the button has to grow: that width is a minimum.
    const std::string wide(60, 'W');
    frame([&](Surface ui) { response = orlith_ui::border_preview::preset_button(ui, wide, "top"); });
    EXPECT_GT(response.rect.max.x - response.rect.min.x, 254);

    // The press lands 100 from the left, well past the icon, to show that the label's area takes
    // clicks too.
    const float x = response.rect.min.x + 100, y = response.rect.min.y + 10;
    bool clicked = false;
    // The flag is overwritten on every call of the body, so the last frame drawn has to be the one
    // that reports the click.
    click(x, y, [&](Surface ui) { clicked = orlith_ui::border_preview::preset_button(ui, wide, "top").clicked; });
    EXPECT_TRUE(clicked);
}

}  // namespace
