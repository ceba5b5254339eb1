/*
 * Draws the sparklines of a block of cells. For each one the source is evaluated at the
 * sparkline's own cell, the result is flattened to a list of points, and these become primitives
 * sized to the inset cell and painted at its place. Nothing is kept between calls, so each paint
 * evaluates every sparkline it draws.
 */
#include "sparklines.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "orlith_calc/recalc/evaluate.h"
#include "orlith_chart/sparkline.h"
#include "orlith_ui/chartview/paint_prims.h"

namespace orlith_ui::grid {

namespace {

using orlith_core::value::Value;

constexpr orlith_chart::Rgba AUTOMATIC{0x2B, 0x7C, 0xD3, 255};
constexpr float SPARKLINE_INSET = 3;
constexpr std::size_t MAX_POINTS = 100'000;  // the renderer reads no more

// A value that is not a number becomes an empty point and not 0, so the points after it keep their
// positions.
std::optional<double> number(const Value& v) {
    return v.is_number() ? std::optional(v.as_number()) : std::nullopt;
}

// An array gives a point per element, anything else one point.
std::vector<std::optional<double>> points(const Value& result) {
    if (!result.is_array()) return {number(result)};
    const auto& data = result.as_array().data;
    std::vector<std::optional<double>> out;
    out.reserve(std::min(data.size(), MAX_POINTS));
    // Elements past the cap are dropped from the end of the array.
    for (std::size_t i = 0; i < data.size() && i < MAX_POINTS; ++i) out.push_back(number(data[i]));
    return out;
}

}  // namespace

void paint_sparklines(gui::Painter& painter, const Geo& geo, const orlith_model::workbook::Workbook& book,
                      std::size_t sheet_index, const orlith_model::sheet::Sheet& sheet, std::uint32_t row_first,
                      std::uint32_t row_last, std::uint32_t col_first, std::uint32_t col_last) {
    for (const auto& line : sheet.sparklines) {
        const auto at = line.cell;
        // All four bounds are inclusive. Testing them first keeps sparklines outside the block
        // from being evaluated.
        if (at.row < row_first || at.row > row_last || at.col < col_first || at.col > col_last) continue;
        const gui::Rect cell = geo.cell_rect(sheet, at.row, at.col);
        const float width = cell.width() - 2 * SPARKLINE_INSET, height = cell.height() - 2 * SPARKLINE_INSET;
        // The negated form also skips a NaN size. A cell 6 wide leaves 0 after both insets and is
        // skipped before its source is evaluated.
        if (!(width > 0) || !(height > 0)) continue;
        const auto values = points(
            orlith_calc::recalc::evaluate(book, static_cast<std::uint32_t>(sheet_index), at.row, at.col, line.source));
        // Gives none for a colour the theme cannot resolve, which for the line colour below means
        // AUTOMATIC. Resolved colours are made fully opaque.
        const auto rgba = [&](const orlith_model::style::Color& c) -> std::optional<orlith_chart::Rgba> {
            const auto rgb = c.resolve(book.theme);
            if (!rgb) return std::nullopt;
            return orlith_chart::Rgba{rgb->r, rgb->g, rgb->b, 255};
        };
        const orlith_chart::Rgba color = rgba(line.color).value_or(AUTOMATIC);
        // The primitives come in interface points already, so they are painted at scale 1.
        const auto prims = orlith_chart::sparkline::render_sparkline(line.kind, values, color, line.markers, width, height,
                                                                     orlith_chart::sparkline::look_of(line.kept, rgba));
        // The primitives are laid out from the inset corner, so the origin moves in by the same
        // inset that was taken off the size.
        chartview::paint_prims(painter, prims, {cell.min.x + SPARKLINE_INSET, cell.min.y + SPARKLINE_INSET}, 1);
    }
}

}  // namespace orlith_ui::grid
