/*
 * Draws one shape into its page rectangle. draw_shape resolves the fill and line colours against
 * the workbook's theme, then picks a path by kind: ink, line or arrow, freeform, or a plain
 * outline. Opacity is set around the drawing only, and text comes last, on top. Sizes given in
 * sheet pixels are multiplied by k, whereas sizes given in points, such as fonts and stated line
 * widths, are multiplied by the print scale.
 */
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

#include "orlith_pages/look.h"
#include "orlith_pages/wrap.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

namespace {

using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::features::ShapeTextAlign;
using orlith_model::features::ShapeTextAnchor;
using orlith_pdf::Point;
using orlith_pdf::Rgb;

// One corner per 5 degrees.
constexpr int ELLIPSE_POINTS = 72;
// Stands in for a missing line colour on ink strokes and freeforms only; other shapes without a
// line colour get no outline.
constexpr Rgb AUTO_OUTLINE{0x60, 0x60, 0x60};

// A colour with its modifiers: the RGB the page gets and how opaque it is.
struct Paint {
    Rgb rgb;
    std::uint8_t alpha = 255;
};

// Null when the colour resolves to nothing, which the callers take as no fill or no line.
std::optional<Paint> resolved(const orlith_model::workbook::Workbook& workbook, orlith_model::style::Color color,
                              std::span<const orlith_model::style::ColorMod> mods) {
    const auto seen = orlith_model::style::resolve_with_mods(color, mods, workbook.theme);
    return seen ? std::optional(Paint{to_pdf(seen->rgb), seen->alpha}) : std::nullopt;
}

std::optional<Rgb> rgb_of(const std::optional<Paint>& paint) {
    return paint ? std::optional(paint->rgb) : std::nullopt;
}
// A missing paint counts as opaque, so it does not by itself make a shape translucent.
std::uint8_t alpha_of(const std::optional<Paint>& paint) { return paint ? paint->alpha : 255; }

// A straight line with an optional filled head at its end.
void draw_line(orlith_pdf::Page& page, const Block::Rect& r, Rgb color, bool arrow, float k) {
    const float x2 = r.x + r.w, y2 = r.y + r.h;
    // At least 0.3 points wide, so the line stays visible at small print scales.
    page.stroke_line_dashed(color, {}, r.x, r.y, x2, y2, std::max(k, 0.3f));
    if (!arrow) return;
    // The head is 8 sheet pixels long, 6 points at k = 0.75, and its sides open 0.4 radians to
    // either side of the line's direction.
    const float a = std::atan2(r.h, r.w), length = 8 * k;
    const Point head[] = {{x2, y2},
                          {x2 - length * std::cos(a - 0.4f), y2 - length * std::sin(a - 0.4f)},
                          {x2 - length * std::cos(a + 0.4f), y2 - length * std::sin(a + 0.4f)}};
    page.polygon(head, color, std::nullopt);
}

// On white paper a highlighter's see-through colour is the colour blended with white.
Rgb highlighted(Rgb c) noexcept {
    // Blends one channel with white by the alpha. An alpha of 0.5 would turn 0 into 128, and 255
    // stays 255 at any alpha.
    const auto fade = [](std::uint8_t v) {
        const float a = orlith_model::features::INK_HIGHLIGHTER_ALPHA;
        return static_cast<std::uint8_t>(std::lround(v * a + 255 * (1 - a)));
    };
    return {fade(c.r), fade(c.g), fade(c.b)};
}

// A stroke through the ink's points, which are sheet pixels from its box's corner.
void draw_ink(orlith_pdf::Page& page, const Shape& ink, std::optional<Rgb> line, const Block::Rect& r, float k) {
    const auto points = orlith_model::features::ink_points(ink.text);
    // A single point has no direction to stroke, so such ink draws nothing.
    if (points.size() < 2) return;
    std::vector<Point> path;
    path.reserve(points.size());
    for (const auto& [x, y] : points) path.push_back({r.x + x * k, r.y + y * k});
    const float pen = orlith_model::features::ink_pen_width(ink);
    const Rgb color = line.value_or(AUTO_OUTLINE);
    // The pen is compared in sheet pixels, before k is applied, so the print scale cannot change
    // whether a stroke counts as a highlighter.
    page.polyline(path, pen > orlith_model::features::INK_HIGHLIGHTER_WIDTH ? highlighted(color) : color, {}, pen * k);
}

// The outline's width as the file gave it, in points, else three quarters of a pixel;
// never thinner than a quarter point.
float outline_width(const Shape& shape, float k, float scale) {
    const std::optional<float>& width = shape.format.line_width;
    // A stated width takes only the print scale, so 2 points at scale 0.5 become 1. The fallback
    // uses k, which converts from sheet pixels. A width that is not finite also falls back.
    return std::max(0.25f, width && std::isfinite(*width) ? *width * scale : 0.75f * k);
}

// Each path of a freeform stretched over its box: filled where the path fills, stroked
// where it strokes; an open run fills as if closed.
void draw_freeform(orlith_pdf::Page& page, const Shape& shape, const Block::Rect& r, std::optional<Rgb> fill,
                   std::optional<Rgb> line, float k, float width) {
    // A sheet pixel is 9525 EMU, so k = 0.75 gives 12700 EMU per point. flatten gets the box size
    // in EMU, and the floor under k prevents a division by zero.
    const double emu_per_point = 9525.0 / std::max(k, 1e-6f);
    for (const auto& path : shape.paths) {
        const std::optional<Rgb> inside = path.fill ? fill : std::nullopt;
        const std::optional<Rgb> edge = path.stroke ? line : std::nullopt;
        if (!inside && !edge) continue;
        for (const auto& run : orlith_model::features::flatten(path, r.w * emu_per_point, r.h * emu_per_point)) {
            std::vector<Point> points;
            points.reserve(run.points.size());
            // Run points are fractions of the box, so they are stretched by its width and height
            // and moved to its corner.
            for (const auto& [fx, fy] : run.points) points.push_back({r.x + fx * r.w, r.y + fy * r.h});
            if (run.closed) {
                page.polygon(points, inside, edge ? std::optional(orlith_pdf::Stroke{*edge, width}) : std::nullopt);
                continue;
            }
            // Fill and edge are drawn apart here: a stroked polygon would also draw the closing
            // side, which an open run must not show.
            if (inside) page.polygon(points, inside, std::nullopt);
            if (edge) page.polyline(points, *edge, {}, width);
        }
    }
}

// Corner points of the closed outline in page coordinates. Kinds other than ellipse and triangle,
// text boxes among them, get the plain rectangle.
std::vector<Point> outline(ShapeKind kind, const Block::Rect& r) {
    if (kind == ShapeKind::Ellipse) {
        std::vector<Point> points;
        points.reserve(ELLIPSE_POINTS);
        const float cx = r.x + r.w / 2, cy = r.y + r.h / 2;
        for (int j = 0; j < ELLIPSE_POINTS; ++j) {
            const double a = j * 2 * std::numbers::pi / ELLIPSE_POINTS;
            points.push_back({static_cast<float>(cx + r.w / 2 * std::cos(a)), static_cast<float>(cy + r.h / 2 * std::sin(a))});
        }
        return points;
    }
    if (kind == ShapeKind::Triangle) return {{r.x + r.w / 2, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
    return {{r.x, r.y}, {r.x + r.w, r.y}, {r.x + r.w, r.y + r.h}, {r.x, r.y + r.h}};
}

void draw_text(orlith_pdf::Page& page, const Shape& shape, const orlith_model::workbook::Workbook& workbook,
               const Block::Rect& r, float k, float scale) {
    const auto& format = shape.format;
    const float stated = format.font_size.value_or(11.0f);
    // The limits apply before the print scale, so 11 points at scale 0.5 print at 5.5. The finite
    // check comes first because std::clamp passes NaN through.
    const float size = std::clamp(std::isfinite(stated) ? stated : 11.0f, 1.0f, 4000.0f) * scale;
    const orlith_pdf::Font font(format.font ? orlith_pdf::Font::family_for(*format.font) : orlith_pdf::Family::Helvetica,
                                format.bold, format.italic);
    const Rgb color = ink(workbook, format.text_color.value_or(orlith_model::style::Color::Auto()));
    // Leaves 2 sheet pixels free at each side, but never wraps to less than one font size, so a
    // very narrow box still has a positive width.
    std::vector<std::string> lines = wrap_lines(shape.text, font, size, std::max(size, r.w - 4 * k));
    if (lines.size() > MAX_SHAPE_TEXT_LINES) lines.resize(MAX_SHAPE_TEXT_LINES);

    const bool box = shape.kind == ShapeKind::TextBox;
    // Unless the shape states otherwise, a text box starts at the top left and other kinds centre
    // their text both ways.
    const ShapeTextAlign align = format.align.value_or(box ? ShapeTextAlign::Left : ShapeTextAlign::Center);
    const ShapeTextAnchor anchor = format.anchor.value_or(box ? ShapeTextAnchor::Top : ShapeTextAnchor::Middle);
    // Lines are 1.2 font sizes apart. With middle anchoring, text taller than the box runs over
    // equally above and below.
    const float height = static_cast<float>(lines.size()) * 1.2f * size;
    const float top = anchor == ShapeTextAnchor::Top      ? r.y + 2 * k
                      : anchor == ShapeTextAnchor::Middle ? r.y + (r.h - height) / 2
                                                          : r.y + r.h - 2 * k - height;
    // At size 10 the first baseline lies 8 points below the top, and the next ones follow 12
    // points apart.
    float baseline = top + 0.8f * size;
    for (const std::string& line : lines) {
        const float w = orlith_pdf::text_width(font, line, size);
        const float x = align == ShapeTextAlign::Left   ? r.x + 2 * k
                        : align == ShapeTextAlign::Right ? r.x + r.w - 2 * k - w
                                                         : r.x + (r.w - w) / 2;
        page.text_rotated(font, color, line, x, baseline, size, 0);
        baseline += 1.2f * size;
    }
}

}  // namespace

void draw_shape(orlith_pdf::Page& page, const Shape& shape, const orlith_model::workbook::Workbook& workbook,
                const Block::Rect& rect, float k, float scale) {
    const std::optional<Paint> fill_paint = resolved(workbook, shape.fill, shape.fill_mods);
    const std::optional<Paint> line_paint =
        shape.format.no_line ? std::nullopt : resolved(workbook, shape.line, shape.line_mods);
    const std::optional<Rgb> fill = rgb_of(fill_paint), line = rgb_of(line_paint);
    // Ink returns before any opacity is set; highlighter strokes get their paleness from the
    // blended colour instead.
    if (shape.kind == ShapeKind::Ink) {
        draw_ink(page, shape, line, rect, k);
        return;
    }
    const std::uint8_t fill_alpha = alpha_of(fill_paint), line_alpha = alpha_of(line_paint);
    const bool translucent = fill_alpha != 255 || line_alpha != 255;
    if (translucent) {
        page.save();
        // A line without its own colour is drawn in the fill's.
        page.set_opacity({fill_alpha, line_paint ? line_alpha : fill_alpha});
    }
    if (shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arrow) {
        // Falls back from the line colour to the fill's, then to the default Rgb, so lines and
        // arrows are drawn even without any colour.
        draw_line(page, rect, line.value_or(fill.value_or(Rgb{})), shape.kind == ShapeKind::Arrow, k);
    } else if (shape.kind == ShapeKind::Freeform) {
        // Freeforms are mostly lines, which an automatic outline must not hide.
        const std::optional<Rgb> edge = line || shape.format.no_line ? line : std::optional(AUTO_OUTLINE);
        draw_freeform(page, shape, rect, fill, edge, k, outline_width(shape, k, scale));
    } else if (fill || line) {
        const std::optional<orlith_pdf::Stroke> stroke =
            line ? std::optional(orlith_pdf::Stroke{*line, outline_width(shape, k, scale)}) : std::nullopt;
        page.polygon(outline(shape.kind, rect), fill, stroke);
    }
    // Restored before the text, which therefore stays opaque on a translucent shape.
    if (translucent) page.restore();
    if (!shape.text.empty()) draw_text(page, shape, workbook, rect, k, scale);
}

}  // namespace orlith_pages
