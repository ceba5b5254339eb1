/*
 * Draws what lies over the cells of a page body: first the sparklines of cells in the block, then
 * images, shapes and charts in the sheet's stacking order. Floating objects pass through
 * ObjectPlace, which gives a page rectangle or drops them, and go on to the drawing routine for
 * their kind. Sparklines and charts are rendered at unscaled size and scaled when their primitives
 * reach the page, while pictures become a raster fitted to the target rectangle.
 */
#include "orlith_pages/objects.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "object_place.h"
#include "orlith_calc/recalc/evaluate.h"
#include "orlith_chart/chart.h"
#include "orlith_chart/resolve.h"
#include "orlith_chart/sparkline.h"
#include "orlith_pages/draw_prims.h"
#include "orlith_pages/wrap.h"
#include "orlith_pages/image/decode_image.h"
#include "orlith_pages/image/image_size.h"
#include "orlith_model/sheet/stacking.h"
#include "orlith_model/sheet/workbook.h"
#include "raster.h"
#include "shape.h"

namespace orlith_pages {

namespace {

using orlith_core::value::Value;
using orlith_model::features::ObjectKind;
using orlith_model::features::ShapeKind;

constexpr image::Limits PICTURE_LIMITS{0xFFFF'FFFFu, MAX_PICTURE_PIXELS, std::size_t{512} << 20};

// A value that is not a number becomes an empty point rather than being dropped, so later points
// keep their places.
std::optional<double> number(const Value& v) {
    return v.is_number() ? std::optional(v.as_number()) : std::nullopt;
}

std::vector<std::optional<double>> sparkline_values(const Value& result) {
    if (!result.is_array()) return {number(result)};
    const auto& array = result.as_array();
    // The smallest of the three counts bounds the loop, so a 2 by 3 array holding 4 values yields
    // at most 4 points.
    const std::size_t n = std::min({array.data.size(), array.rows * array.cols, MAX_SPARKLINE_POINTS});
    std::vector<std::optional<double>> out;
    out.reserve(n);
    for (std::size_t i = 0; i < n; ++i) out.push_back(number(array.data[i]));
    return out;
}

std::optional<orlith_chart::Rgba> sparkline_rgba(const orlith_model::workbook::Workbook& book,
                                                 const orlith_model::style::Color& color) {
    const auto rgb = color.resolve(book.theme);
    if (!rgb) return std::nullopt;
    return orlith_chart::Rgba{rgb->r, rgb->g, rgb->b, 255};
}

void draw_sparklines(orlith_pdf::Page& page, const Block& body) {
    const auto& book = *body.workbook;
    for (const auto& line : body.sheet->sparklines) {
        const auto at = line.cell;
        if (at.row < body.first_row || at.row > body.last_row || at.col < body.first_col || at.col > body.last_col)
            continue;
        const auto values = sparkline_values(orlith_calc::recalc::evaluate(
            book, static_cast<std::uint32_t>(body.sheet_index), at.row, at.col, line.source));
        const Block::Rect r = body.rect({at, at});
        const auto look = orlith_chart::sparkline::look_of(
            line.kept, [&](const orlith_model::style::Color& c) { return sparkline_rgba(book, c); });
        const auto color = sparkline_rgba(book, line.color).value_or(SPARKLINE_AUTO_COLOR);
        // Dividing by k gives the size before scaling, which draw_prims is handed separately: 48
        // points at k 0.75 is rendered 64 wide.
        const auto prims = orlith_chart::sparkline::render_sparkline(line.kind, values, color, line.markers,
                                                                     r.w / body.k, r.h / body.k, look);
        draw_prims(page, prims, {r.x, r.y, body.k});
    }
}

void draw_picture(orlith_pdf::Page& page, std::span<const std::uint8_t> bytes, const Block::Rect& r) {
    // The size is read before decoding, so an empty or oversized picture costs no decode. The
    // 64-bit product cannot wrap for 32-bit sides.
    const auto size = image::image_size(bytes);
    if (!size || size->width == 0 || size->height == 0 ||
        std::uint64_t{size->width} * size->height > MAX_PICTURE_PIXELS)
        return;
    const std::uint32_t tw = raster_side(r.w), th = raster_side(r.h);
    const bool larger = size->width > tw || size->height > th;
    const image::Least fit = fit_size(size->width, size->height, tw, th);
    // The decoder is told the fitted size only when the header promises more pixels than the
    // target holds on some side.
    const auto image = image::decode_image(bytes, PICTURE_LIMITS, larger ? std::optional(fit) : std::nullopt);
    if (!image) return;
    // A picture that already fits keeps its own pixels and is not resampled here.
    if (!larger && image->width <= tw && image->height <= th) return draw_raster(page, *image, r.x, r.y, r.w, r.h);
    // A header that understated the picture is fitted from the decoded size.
    const image::Least to = larger ? fit : fit_size(image->width, image->height, tw, th);
    if (const auto raster = image::resize_rgba(*image, to.width, to.height)) draw_raster(page, *raster, r.x, r.y, r.w, r.h);
}

void draw_chart_on_page(orlith_pdf::Page& page, const Block& body, const orlith_model::features::Chart& chart,
                        const Block::Rect& r, const PdfMeasure& measure) {
    const auto data = orlith_chart::resolve::resolve(*body.workbook, body.sheet_index, chart);
    // Page points per chart point: the print scale.
    const float k = body.k / orlith_chart::render::POINTS_PER_PIXEL;
    // r.w is the anchor width times body.k, so dividing by k cancels the print scale and the chart
    // is laid out alike at 50% and 100%.
    const auto prims = orlith_chart::render::render(chart, data, measure, r.w / k, r.h / k);
    draw_prims(page, prims, {r.x, r.y, k});
}

}  // namespace

void draw_objects(orlith_pdf::Page& page, const Block& body) {
    if (body.workbook == nullptr || body.sheet == nullptr) return;
    const auto& sheet = *body.sheet;
    const ObjectPlace place(body);
    // Sparklines belong to cells, so they go under the floating objects.
    draw_sparklines(page, body);
    const PdfMeasure measure;
    for (const orlith_model::sheet::Stacked& object : orlith_model::sheet::stacking_order(sheet)) {
        if (object.kind == ObjectKind::Image) {
            // The index counts within the list of the object's own kind, so it means nothing until
            // the kind is known.
            const auto& image = sheet.images[object.index];
            if (const auto r = place.visible(image.anchor)) draw_picture(page, image.data.view(), *r);
        } else if (object.kind == ObjectKind::Shape) {
            const auto& shape = sheet.shapes[object.index];
            // Lines and arrows may be exactly horizontal or vertical, with one side 0, which
            // visible() accepts only with this flag.
            const bool line = shape.kind == ShapeKind::Line || shape.kind == ShapeKind::Arrow;
            if (const auto r = place.visible(shape.anchor, line))
                draw_shape(page, shape, *body.workbook, *r, body.k, body.scale);
        } else if (object.kind == ObjectKind::Chart) {
            const auto& chart = sheet.charts[object.index];
            if (const auto r = place.visible(chart.anchor)) draw_chart_on_page(page, body, chart, *r, measure);
        }
    }
}

}  // namespace orlith_pages
