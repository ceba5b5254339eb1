/*
 * Draws one border line of a cell, turning its style into a width, a dash pattern and, for a
 * double border, two parallel strokes. Widths and dashes are multiples of k, so they shrink and
 * grow with the print scale, within floors that keep them from vanishing.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "orlith_pages/paint_cells.h"

namespace orlith_pages {

namespace {

using orlith_model::style::BorderStyle;

// At k = 0.75 a medium line is 1.5 points wide and a thick one 2.25.
float line_width(BorderStyle style, float k) noexcept {
    switch (style) {
    case BorderStyle::Medium:
    case BorderStyle::MediumDashed:
    case BorderStyle::MediumDashDot:
    case BorderStyle::MediumDashDotDot:
    case BorderStyle::SlantDashDot: return 2 * k;
    case BorderStyle::Thick: return 3 * k;
    default: return k;
    }
}

// On and off lengths; none for a solid line.
struct Dashes {
    std::array<float, 6> lengths{};
    std::size_t count = 0;

    std::span<const float> span() const noexcept { return {lengths.data(), count}; }
};

Dashes dashes(BorderStyle style, float k) noexcept {
    // The floor keeps dash lengths above zero at tiny scales; at k = 0.75 a dashed line runs 3
    // points on, 1.5 off.
    const float g = std::max(k, 0.2f);
    switch (style) {
    case BorderStyle::Dashed:
    case BorderStyle::MediumDashed: return {{4 * g, 2 * g}, 2};
    case BorderStyle::Dotted: return {{g, g}, 2};
    case BorderStyle::Hair: return {{0.75f * g, 0.75f * g}, 2};
    case BorderStyle::DashDot:
    case BorderStyle::MediumDashDot:
    case BorderStyle::SlantDashDot: return {{4 * g, 1.5f * g, g, 1.5f * g}, 4};
    case BorderStyle::DashDotDot:
    case BorderStyle::MediumDashDotDot: return {{4 * g, 1.5f * g, g, 1.5f * g, g, 1.5f * g}, 6};
    default: return {};
    }
}

}  // namespace

void draw_border(orlith_pdf::Page& page, orlith_model::style::Color color, BorderStyle style,
                 const orlith_model::workbook::Workbook& workbook, float x1, float y1, float x2, float y2, float k) {
    if (style == BorderStyle::None) return;
    const orlith_pdf::Rgb rgb = ink(workbook, color);
    if (style == BorderStyle::Double) {
        const float width = std::max(0.2f, 0.75f * k);
        // Horizontal lines are doubled up and down, all others sideways. At k = 0.75 the two
        // strokes stand 1.5 points apart, centre to centre.
        if (std::fabs(y1 - y2) < 0.001f) {
            page.stroke_line_dashed(rgb, {}, x1, y1 - k, x2, y2 - k, width);
            page.stroke_line_dashed(rgb, {}, x1, y1 + k, x2, y2 + k, width);
        } else {
            page.stroke_line_dashed(rgb, {}, x1 - k, y1, x2 - k, y2, width);
            page.stroke_line_dashed(rgb, {}, x1 + k, y1, x2 + k, y2, width);
        }
        return;
    }
    // The span points into a temporary that lives until this call ends, so it must not be kept in
    // a variable of its own.
    page.stroke_line_dashed(rgb, dashes(style, k).span(), x1, y1, x2, y2, std::clamp(line_width(style, k), 0.25f, 6.0f));
}

}  // namespace orlith_pages
