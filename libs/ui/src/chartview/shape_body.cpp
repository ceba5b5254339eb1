/*
 * Draws one shape into its screen rectangle. paint_shape resolves the fill and line colours first,
 * an absent value meaning that part is not drawn, then branches on the kind to a helper or
 * straight to the painter. Fills go down before outlines, and the text comes last, on top of the
 * body. Icons and ink return before the text step, because their text field holds the icon's name
 * or the pen points instead of something to read.
 */
#include "shape_body.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/utf8.h"
#include "orlith_model/style/color_mods.h"
#include "orlith_engine/cmd/draw.h"
#include "orlith_ui/grid/look.h"
#include "orlith_ui/gui/text_layout.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/theme/cell_family.h"

namespace orlith_ui::chartview {

namespace {

using orlith_model::features::INK_HIGHLIGHTER_ALPHA;
using orlith_model::features::INK_HIGHLIGHTER_WIDTH;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

// Stands in for a line colour that is automatic or does not resolve; fills have no such fallback.
constexpr gui::Rgba AUTO_LINE = gui::Rgba::opaque(0x606060);
constexpr int ELLIPSE_POINTS = 64;
// Not multiplied by the grid scale, so the margin stays the same on screen at every zoom.
constexpr float TEXT_INSET = 4;

// An automatic colour comes back empty so that each caller can choose its own default.
std::optional<gui::Rgba> explicit_color(const orlith_model::workbook::Workbook& book, Color c) {
    if (c.kind() == Color::Kind::Auto) return std::nullopt;
    return grid::resolve_color(book, c);
}

// The colour with its modifiers, premultiplied by the opacity they give.
std::optional<gui::Rgba> modified_color(const orlith_model::workbook::Workbook& book, Color c,
                                        std::span<const orlith_model::style::ColorMod> mods) {
    if (mods.empty()) return explicit_color(book, c);
    const auto seen = orlith_model::style::resolve_with_mods(c, mods, book.theme);
    if (!seen) return std::nullopt;
    const auto times_alpha = [a = seen->alpha](std::uint8_t v) {
        // Rounds to nearest: 90 at alpha 200 gives 18127 / 255 = 71.
        return static_cast<std::uint8_t>((v * a + 127) / 255);
    };
    return gui::Rgba{times_alpha(seen->rgb.r), times_alpha(seen->rgb.g), times_alpha(seen->rgb.b), seen->alpha};
}

// Each path of a freeform stretched over its box, filled and stroked as the path says.
void freeform(gui::Painter& painter, const Shape& shape, gui::Rect r, float s, std::optional<gui::Rgba> fill,
              std::optional<gui::Rgba> line) {
    // The box's size in EMU at this zoom, for a path without a space of its own.
    const double emu = 9525.0 / std::max(s, 1e-6f);
    // The size handed to flatten has the zoom divided out: a box 200 wide on screen at scale 2 is
    // 100 * 9525 = 952500 EMU, the same as at scale 1, so zooming does not change the path's own
    // space.
    for (const auto& path : shape.paths) {
        const std::optional<gui::Rgba> inside = path.fill ? fill : std::nullopt;
        const std::optional<gui::Rgba> edge = path.stroke ? line : std::nullopt;
        // Leaves before the costlier flattening when the path would draw nothing.
        if (!inside && !edge) continue;
        for (const auto& run : orlith_model::features::flatten(path, r.width() * emu, r.height() * emu)) {
            std::vector<gui::Vec2> points = painter.spare_points();
            points.reserve(run.points.size());
            // Flattened coordinates are fractions of the box: 0 is its min edge and 1 its max
            // edge.
            for (const auto& [fx, fy] : run.points)
                points.push_back({r.min.x + fx * r.width(), r.min.y + fy * r.height()});
            // The fill must come first, since the stroke moves the points out.
            if (inside) painter.polygon(points, *inside);
            // The edge grows with the zoom but never drops below one unit: scale 0.5 still gives
            // 1, scale 2 gives 2.
            if (edge) painter.path(std::move(points), run.closed, *edge, std::max(1.0f, s));
        }
    }
}

// The first entry equal to the name, ignoring ASCII case, wins. An unknown name gives nothing and
// the icon is not drawn.
std::optional<icons::Icon> icon_named(std::string_view name) {
    for (const icons::NamedIcon& entry : icons::named())
        if (orlith_core::utf8::eq_ignore_ascii_case(entry.name, name)) return entry.icon;
    return std::nullopt;
}

gui::Vec2 centre(gui::Rect r) noexcept { return {(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2}; }

void filled_outline(gui::Painter& painter, std::vector<gui::Vec2> points, std::optional<gui::Rgba> fill,
                    std::optional<gui::Rgba> line) {
    if (fill) painter.polygon(points, *fill);
    if (line) painter.path(std::move(points), true, *line, 1);
}

// The points lie on the ellipse that touches all four sides of the box. The first is not repeated
// at the end, because the outline is drawn as a closed path.
std::vector<gui::Vec2> ellipse(gui::Rect r) {
    const gui::Vec2 c = centre(r);
    std::vector<gui::Vec2> points;
    points.reserve(ELLIPSE_POINTS);
    for (int i = 0; i < ELLIPSE_POINTS; ++i) {
        const double t = 2 * std::numbers::pi * i / ELLIPSE_POINTS;
        points.push_back({static_cast<float>(c.x + std::cos(t) * r.width() / 2),
                          static_cast<float>(c.y + std::sin(t) * r.height() / 2)});
    }
    return points;
}

// The tip sits at r.max, where the line ends. The base lies 10 back along the line and reaches 5
// to each side, so a horizontal arrow gets a head 10 long and 10 high.
void arrow_head(gui::Painter& painter, gui::Rect r, gui::Rgba color) {
    const gui::Vec2 tip = r.max;
    gui::Vec2 u{r.max.x - r.min.x, r.max.y - r.min.y};
    const float length = std::hypot(u.x, u.y);
    // A zero-length line leaves u at zero, which puts all three corners on the tip instead of
    // dividing by zero.
    if (length > 0) u = {u.x / length, u.y / length};
    const gui::Vec2 base{tip.x - 10 * u.x, tip.y - 10 * u.y};
    const gui::Vec2 side{-u.y * 5, u.x * 5};
    painter.polygon({tip, {base.x + side.x, base.y + side.y}, {base.x - side.x, base.y - side.y}}, color);
}

// Wide pens read as highlighters: the same premultiplied colour, fainter.
gui::Rgba highlighter(gui::Rgba c) noexcept {
    // Alpha is faded by the same factor as the channels, which keeps the colour validly
    // premultiplied.
    const auto fade = [](std::uint8_t v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v * INK_HIGHLIGHTER_ALPHA), 0L, 255L));
    };
    return {fade(c.r), fade(c.g), fade(c.b), fade(c.a)};
}

void ink(gui::Painter& painter, const Shape& shape, gui::Rect r, float s, gui::Rgba color) {
    const auto points = orlith_model::features::ink_points(shape.text);
    // A single point has no segment to stroke.
    if (points.size() < 2) return;
    std::vector<gui::Vec2> path;
    path.reserve(points.size());
    // Pen points are offsets from the box's corner, only scaled by the zoom; unlike a freeform
    // they are not stretched to the box.
    for (const auto& [x, y] : points) path.push_back({r.min.x + x * s, r.min.y + y * s});
    const float width = orlith_model::features::ink_pen_width(shape) * s;
    painter.path(std::move(path), false, width > INK_HIGHLIGHTER_WIDTH ? highlighter(color) : color, width);
}

void text(gui::Painter& painter, const orlith_model::workbook::Workbook& book, const Shape& shape, gui::Rect r,
          float s) {
    using orlith_model::features::ShapeTextAlign;
    using orlith_model::features::ShapeTextAnchor;
    const auto& f = shape.format;
    const bool box = shape.kind == ShapeKind::TextBox;
    // A missing, automatic or unresolved colour becomes black in a text box and white on other
    // shapes.
    const gui::Rgba color = (f.text_color ? explicit_color(book, *f.text_color) : std::nullopt).value_or(box ? gui::BLACK : gui::WHITE);
    // Points become pixels at 96 per 72, so 18 gives 24. The clamp applies before the zoom, and
    // the default 14 is already in pixels.
    const float size = std::clamp(f.font_size ? *f.font_size * 96 / 72 : 14.0f, 1.0f, 2000.0f) * s;
    const theme::CellFamily family = theme::cell_family(f.font.value_or(""), f.bold, f.italic);
    const gui::FontId font{std::string(family.name()), size};
    const auto align = f.align.value_or(box ? ShapeTextAlign::Left : ShapeTextAlign::Center);
    const auto anchor = f.anchor.value_or(box ? ShapeTextAnchor::Top : ShapeTextAnchor::Middle);
    // At least 1, so a box narrower than its two margins still gives a positive wrap width.
    const float wrap = std::max(r.width() - 2 * TEXT_INSET, 1.0f);
    // Measured with the font and wrap width used for drawing, since middle and bottom anchoring
    // place the block by its height.
    const float h = gui::TextLayout(font).size(shape.text, wrap).y;
    gui::Vec2 pos{r.min.x + TEXT_INSET, r.min.y + TEXT_INSET};
    gui::TextAlign placed = gui::TextAlign::Left;
    // In each alignment pos.x is the left edge of the wrap area; the painter then aligns the lines
    // inside it. A box 100 wide wraps at 92, so centring gives 50 - 46 = 4, the usual margin.
    if (align == ShapeTextAlign::Center) {
        pos.x = centre(r).x - wrap / 2;
        placed = gui::TextAlign::Center;
    } else if (align == ShapeTextAlign::Right) {
        pos.x = r.max.x - TEXT_INSET - wrap;
        placed = gui::TextAlign::Right;
    }
    if (anchor == ShapeTextAnchor::Middle) pos.y = centre(r).y - h / 2;
    if (anchor == ShapeTextAnchor::Bottom) pos.y = r.max.y - TEXT_INSET - h;

    // Text taller than the box is cut at its edges. The new clip is the overlap with the current
    // one, so it can't draw outside what the caller allowed, and the old clip is put back at the
    // end.
    const gui::Rect clip = painter.clip();
    painter.set_clip({{std::max(clip.min.x, r.min.x), std::max(clip.min.y, r.min.y)},
                      {std::min(clip.max.x, r.max.x), std::min(clip.max.y, r.max.y)}});
    const auto draw = [&](gui::Vec2 at, gui::Rgba c) {
        painter.text(gui::shape::Text{.pos = at, .text = shape.text, .font = font, .color = c, .wrap_width = wrap,
                                      .align = placed});
    };
    // The outline is eight copies of the text shifted by d around the real position. They must
    // precede the main text, which covers their middle.
    if (f.text_outline) {
        if (const auto outline = explicit_color(book, f.text_outline->first)) {
            // Half the outline's width: 3 points are 4 pixels, so d is 2 at scale 1.
            const float d = std::clamp(f.text_outline->second * 96 / 72 * s * 0.5f, 0.5f, 20.0f);
            for (const auto& [dx, dy] : std::array<std::pair<float, float>, 8>{
                     {{-d, -d}, {0, -d}, {d, -d}, {-d, 0}, {d, 0}, {-d, d}, {0, d}, {d, d}}})
                draw({pos.x + dx, pos.y + dy}, *outline);
        }
    }
    draw(pos, color);
    painter.set_clip(clip);
}

}  // namespace

void paint_shape(gui::Painter& painter, const orlith_model::workbook::Workbook& book, const Shape& shape,
                 gui::Rect r, float s, bool hide_text) {
    const std::optional<gui::Rgba> fill = modified_color(book, shape.fill, shape.fill_mods);
    const std::optional<gui::Rgba> line =
        shape.format.no_line ? std::nullopt
                             : std::optional(modified_color(book, shape.line, shape.line_mods).value_or(AUTO_LINE));
    switch (shape.kind) {
        case ShapeKind::Rectangle:
        case ShapeKind::TextBox:
        case ShapeKind::RoundedRectangle: {
            // Stays zero, giving square corners, for plain rectangles and text boxes. Scale 1.25
            // gives 12.5, rounded to 13.
            float radius = 0;
            if (shape.kind == ShapeKind::RoundedRectangle)
                radius = static_cast<float>(std::clamp(std::round(10.0 * s), 0.0, 255.0));
            const gui::Corners corners{radius, radius, radius, radius};
            if (fill) painter.rect(r, *fill, std::nullopt, 1, corners);
            // Half a unit in from each side, so the 1-wide stroke stays within the box.
            if (line) painter.rect({{r.min.x + 0.5f, r.min.y + 0.5f}, {r.max.x - 0.5f, r.max.y - 0.5f}}, std::nullopt,
                                   *line, 1, corners);
            break;
        }
        case ShapeKind::Ellipse: filled_outline(painter, ellipse(r), fill, line); break;
        case ShapeKind::Triangle:
            filled_outline(painter, {{centre(r).x, r.min.y}, r.max, {r.min.x, r.max.y}}, fill, line);
            break;
        case ShapeKind::Line:
        case ShapeKind::Arrow:
            if (!line) break;
            painter.line(r.min, r.max, *line, 2);
            if (shape.kind == ShapeKind::Arrow) arrow_head(painter, r, *line);
            break;
        case ShapeKind::Icon:
            // The fill serves as the icon's tint, black when there is none.
            if (const auto icon = icon_named(shape.text)) icons::paint(painter, r, *icon, fill.value_or(gui::BLACK));
            return;
        case ShapeKind::Ink: ink(painter, shape, r, s, explicit_color(book, shape.line).value_or(AUTO_LINE)); return;
        case ShapeKind::Freeform: freeform(painter, shape, r, s, fill, line); break;
    }
    if (!hide_text && !shape.text.empty()) text(painter, book, shape, r, s);
}

}  // namespace orlith_ui::chartview
