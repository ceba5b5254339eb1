#include "shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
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

constexpr int ELLIPSE_POINTS = 72;
constexpr Rgb AUTO_OUTLINE{0x60, 0x60, 0x60};

std::optional<Rgb> resolved(const orlith_model::workbook::Workbook& workbook, orlith_model::style::Color color) {
    const auto rgb = color.resolve(workbook.theme);
    return rgb ? std::optional(to_pdf(*rgb)) : std::nullopt;
}

// A straight line with an optional filled head at its end.
void draw_line(orlith_pdf::Page& page, const Block::Rect& r, Rgb color, bool arrow, float k) {
    const float x2 = r.x + r.w, y2 = r.y + r.h;
    page.stroke_line_dashed(color, {}, r.x, r.y, x2, y2, std::max(k, 0.3f));
    if (!arrow) return;
    const float a = std::atan2(r.h, r.w), length = 8 * k;
    const Point head[] = {{x2, y2},
                          {x2 - length * std::cos(a - 0.4f), y2 - length * std::sin(a - 0.4f)},
                          {x2 - length * std::cos(a + 0.4f), y2 - length * std::sin(a + 0.4f)}};
    page.polygon(head, color, std::nullopt);
}

// On white paper a highlighter's see-through colour is the colour blended with white.
Rgb highlighted(Rgb c) noexcept {
    const auto fade = [](std::uint8_t v) {
        const float a = orlith_model::features::INK_HIGHLIGHTER_ALPHA;
        return static_cast<std::uint8_t>(std::lround(v * a + 255 * (1 - a)));
    };
    return {fade(c.r), fade(c.g), fade(c.b)};
}

// A stroke through the ink's points, which are sheet pixels from its box's corner.
void draw_ink(orlith_pdf::Page& page, const Shape& ink, std::optional<Rgb> line, const Block::Rect& r, float k) {
    const auto points = orlith_model::features::ink_points(ink.text);
    if (points.size() < 2) return;
    std::vector<Point> path;
    path.reserve(points.size());
    for (const auto& [x, y] : points) path.push_back({r.x + x * k, r.y + y * k});
    const float pen = orlith_model::features::ink_pen_width(ink);
    const Rgb color = line.value_or(AUTO_OUTLINE);
    page.polyline(path, pen > orlith_model::features::INK_HIGHLIGHTER_WIDTH ? highlighted(color) : color, {}, pen * k);
}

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
    const float size = std::clamp(std::isfinite(stated) ? stated : 11.0f, 1.0f, 4000.0f) * scale;
    const orlith_pdf::Font font(format.font ? orlith_pdf::Font::family_for(*format.font) : orlith_pdf::Family::Helvetica,
                                format.bold, format.italic);
    const Rgb color = ink(workbook, format.text_color.value_or(orlith_model::style::Color::Auto()));
    std::vector<std::string> lines = wrap_lines(shape.text, font, size, std::max(size, r.w - 4 * k));
    if (lines.size() > MAX_SHAPE_TEXT_LINES) lines.resize(MAX_SHAPE_TEXT_LINES);

    const bool box = shape.kind == ShapeKind::TextBox;
    const ShapeTextAlign align = format.align.value_or(box ? ShapeTextAlign::Left : ShapeTextAlign::Center);
    const ShapeTextAnchor anchor = format.anchor.value_or(box ? ShapeTextAnchor::Top : ShapeTextAnchor::Middle);
    const float height = static_cast<float>(lines.size()) * 1.2f * size;
    const float top = anchor == ShapeTextAnchor::Top      ? r.y + 2 * k
                      : anchor == ShapeTextAnchor::Middle ? r.y + (r.h - height) / 2
                                                          : r.y + r.h - 2 * k - height;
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
    const std::optional<Rgb> fill = resolved(workbook, shape.fill);
    const std::optional<Rgb> line = shape.format.no_line ? std::nullopt : resolved(workbook, shape.line);
    if (shape.kind == ShapeKind::Ink) {
        draw_ink(page, shape, line, rect, k);
        return;
    }
    if (shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arrow) {
        draw_line(page, rect, line.value_or(fill.value_or(Rgb{})), shape.kind == ShapeKind::Arrow, k);
    } else if (fill || line) {
        const std::optional<orlith_pdf::Stroke> stroke =
            line ? std::optional(orlith_pdf::Stroke{*line, std::max(0.25f, 0.75f * k)}) : std::nullopt;
        page.polygon(outline(shape.kind, rect), fill, stroke);
    }
    if (!shape.text.empty()) draw_text(page, shape, workbook, rect, k, scale);
}

}  // namespace orlith_pages
