/*
 * Paints a sheet's floating objects from the bottom of the stack to the top, so later ones cover
 * earlier ones. Objects whose box does not touch the clip are skipped. Each painted shape, image
 * or chart is also recorded with the range of painter indices it occupies and its box; slicers are
 * painted without a record. Selection marks are painted with their object, so they fall inside its
 * range and can be covered by objects higher up.
 */
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/chartview/paint_objects.h"

#include <algorithm>

#include "orlith_chart/chart.h"
#include "orlith_chart/resolve.h"
#include "orlith_model/sheet/stacking.h"
#include "orlith_ui/cell_pictures/cell_pictures.h"
#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/chartview/paint_prims.h"
#include "orlith_ui/chartview/slicer_layout.h"
#include "orlith_ui/sheet_app.h"
#include "shape_body.h"

namespace orlith_ui::chartview {

namespace {

using orlith_model::features::ObjectKind;
using orlith_model::sheet::Sheet;
using orlith_model::sheet::Stacked;

constexpr gui::Rgba FRAME = gui::Rgba::opaque(0x787878);
constexpr gui::Rgba HANDLE_RING = gui::Rgba::opaque(0x646464);
constexpr gui::Rgba SOURCE = gui::Rgba::opaque(0x2E6FD8);
constexpr float HANDLE_RADIUS = 4;

// The cells of each series on this sheet, outlined in every pane they show in.
void source_outline(gui::Painter& painter, const grid::Geo& geo, const orlith_model::workbook::Workbook& book,
                    std::uint32_t sheet_index, const Sheet& sheet, const orlith_model::features::Chart& chart) {
    const gui::Rect clip = painter.clip();
    for (const auto& series : chart.series) {
        const auto ref = orlith_chart::resolve::parse_ref(series.values, book.sheets, sheet_index);
        // A series whose reference does not parse, or that points to another sheet, has no cells
        // to outline here.
        if (!ref || ref->first != sheet_index) continue;
        const auto& range = ref->second;
        // The outline runs from the first cell's top left corner to the last cell's bottom right:
        // for B2:D5, from the corner of B2 to that of D5.
        const gui::Rect first = geo.cell_rect(sheet, range.start.row, range.start.col);
        const gui::Rect last = geo.cell_rect(sheet, range.end.row, range.end.col);
        // The same rectangle is drawn once for each pane and cut to it, so that it does not run
        // over into a neighbouring pane.
        for (const gui::Rect& pane : geo.range_panes(range)) {
            painter.set_clip(gui::intersect(clip, pane));
            painter.rect({first.min, last.max}, std::nullopt, SOURCE, 1.5f);
        }
    }
    painter.set_clip(clip);
}

// The chart is rendered in points and painted at s pixels per point, so the points cancel out: a
// width of 200 at scale 1.5 becomes 300 pixels, just as in anchor_rect. The height has the same
// floor of 1 as there, which keeps the drawing and `r` the same size.
void paint_chart_object(gui::Painter& painter, const grid::Geo& geo, const orlith_model::workbook::Workbook& book,
                        std::uint32_t sheet_index, const orlith_model::features::Chart& chart, gui::Rect r) {
    // Painted first and 1.5 pixels lower, so only a strip below the white box remains visible.
    painter.rect({{r.min.x, r.min.y + 1.5f}, {r.max.x, r.max.y + 1.5f}}, OBJECT_SHADOW, std::nullopt, 1, {2, 2, 2, 2});
    painter.rect(r, gui::WHITE);
    const auto data = orlith_chart::resolve::resolve(book, sheet_index, chart);
    using orlith_chart::render::POINTS_PER_PIXEL;
    const float s = geo.scale / POINTS_PER_PIXEL;
    const auto prims = orlith_chart::render::render(chart, data, ScreenMeasure(s), chart.anchor.width * POINTS_PER_PIXEL,
                                                    std::max(chart.anchor.height, 1.0f) * POINTS_PER_PIXEL);
    const gui::Rect clip = painter.clip();
    painter.set_clip(gui::intersect(clip, r));
    paint_prims(painter, prims, r.min, s);
    painter.set_clip(clip);
}

// Brackets one object's shapes with empty placeholders so both ends exist as indices.
template <class Paint>
void painted(gui::Painter& painter, std::vector<PaintedObject>& out, gui::Rect r, Paint&& paint) {
    // With 10 shapes already in the painter, the opening placeholder gets index 10 and `first` is
    // 11. If paint adds three, the closing one gets 14 and the record is 10 to 15, the end being
    // one past the last.
    painter.path({}, false, {});
    const std::size_t first = painter.len();
    paint();
    painter.path({}, false, {});
    out.push_back({first - 1, painter.len(), r});
}

}  // namespace

// The frame lies half a pixel outside the box, with handles on the corners and the middle of each
// side. For a box from (0, 0) to (100, 40) the middles use x 50 and y 20. Each white disc goes
// down before its ring, which would otherwise be partly covered.
void selection_frame(gui::Painter& painter, gui::Rect r) {
    painter.rect({{r.min.x - 0.5f, r.min.y - 0.5f}, {r.max.x + 0.5f, r.max.y + 0.5f}}, std::nullopt, FRAME, 1);
    const float mx = (r.min.x + r.max.x) / 2, my = (r.min.y + r.max.y) / 2;
    for (const gui::Vec2 at : {r.min, gui::Vec2{mx, r.min.y}, gui::Vec2{r.max.x, r.min.y}, gui::Vec2{r.min.x, my},
                               gui::Vec2{r.max.x, my}, gui::Vec2{r.min.x, r.max.y}, gui::Vec2{mx, r.max.y}, r.max}) {
        painter.circle(at, HANDLE_RADIUS, gui::WHITE);
        painter.ring(at, HANDLE_RADIUS, HANDLE_RING, 1);
    }
}

std::vector<PaintedObject> paint_objects(const SheetApp& app, gui::Context& ctx, gui::Painter& painter,
                                         const grid::Geo& geo, const orlith_model::workbook::Workbook& book,
                                         std::uint32_t sheet_index, const Sheet& sheet,
                                         const theme::Tokens& tokens) {
    std::vector<PaintedObject> out;
    const gui::Rect clip = painter.clip();
    const auto* doc = app.session.active_doc();
    const auto& edit = app.text_box_edit;
    // True only if the open edit belongs to the active document and to this sheet. It also guards
    // the later read of edit->shape, which is reached only when an edit exists.
    const bool editing_here = edit && doc && edit->document == doc->uid && edit->sheet == sheet_index;
    const auto selected = [&](std::uint32_t id) { return app.selected_object == id; };

    for (const Stacked& object : orlith_model::sheet::stacking_order(sheet)) {
        switch (object.kind) {
            case ObjectKind::Shape: {
                const auto& shape = sheet.shapes[object.index];
                const gui::Rect r = anchor_rect(geo, shape.anchor);
                // Skipped objects leave no record, so positions in the result do not match
                // positions in the stacking order.
                if (!gui::touch(r, clip)) break;
                // The lambda runs before painted returns, so capturing the loop's locals by
                // reference is sound.
                painted(painter, out, r, [&] {
                    paint_shape(painter, book, shape, r, geo.scale, editing_here && edit->shape == shape.id);
                    // Among shapes only a selected text box gets a frame; other kinds show no
                    // selection here.
                    if (shape.kind == orlith_model::features::ShapeKind::TextBox && selected(shape.id))
                        selection_frame(painter, r);
                });
                break;
            }
            case ObjectKind::Image: {
                const auto& image = sheet.images[object.index];
                const gui::Rect r = anchor_rect(geo, image.anchor);
                if (!gui::touch(r, clip)) break;
                painted(painter, out, r, [&] {
                    cell_pictures::paint_floating(ctx, painter, r, image.data);
                    if (selected(image.id)) selection_frame(painter, r);
                });
                break;
            }
            case ObjectKind::Chart: {
                const auto& chart = sheet.charts[object.index];
                const gui::Rect r = anchor_rect(geo, chart.anchor);
                if (!gui::touch(r, clip)) break;
                painted(painter, out, r, [&] {
                    paint_chart_object(painter, geo, book, sheet_index, chart, r);
                    // Leaves only the lambda; painted still adds the closing placeholder and the
                    // record.
                    if (!selected(chart.id)) return;
                    selection_frame(painter, r);
                    // The outline lies on the source cells, so this record can hold shapes well
                    // outside its `r`, which is the chart's box alone.
                    source_outline(painter, geo, book, sheet_index, sheet, chart);
                });
                break;
            }
            case ObjectKind::Slicer: {
                const auto& slicer = sheet.slicers[object.index];
                const gui::Rect r = anchor_rect(geo, slicer.anchor);
                // Painted directly and not through painted, which is why slicers are absent from
                // the result.
                if (gui::touch(r, clip))
                    paint_slicer(painter, book, sheet_index, slicer, r, geo.scale, selected(slicer.id), tokens);
                break;
            }
        }
    }
    return out;
}

}  // namespace orlith_ui::chartview
