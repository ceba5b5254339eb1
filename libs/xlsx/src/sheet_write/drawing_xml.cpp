/*
 * Writes a sheet's pictures, charts and shapes as one drawing part with the parts it depends on.
 * drawing_xml walks the objects in stacking order, and for each picture or chart a helper adds the
 * part and returns the relationship id that the object carries into the drawing. Two sets of
 * relationships are in play: the drawing's own, filled during the walk, and the sheet's, which
 * gets a single entry for the drawing. Part numbers come from package-wide counters, so names
 * don't clash between sheets.
 */
#include "orlith_model/sheet/stacking.h"
#include "orlith_xlsx/chart/write.h"
#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/drawing/media_type.h"
#include "orlith_xlsx/drawing/write.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/write/uris.h"
#include "tail.h"

namespace orlith_xlsx::sheet_write {

namespace {

using Obj = drawing::Obj;

// The chart's parts; returns the drawing's relationship id for it.
std::string chart_parts(const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                        const orlith_model::features::Chart& chart, write::Rels& rels, write::Out& out) {
    // Both kinds of chart draw on one counter, so a plain chart followed by an extended one gives
    // chart1 and chartEx2. The extended chart's style and colors parts reuse its number.
    const std::string c = std::to_string(++out.last_chart);
    if (!chartex::is_extended(chart.kind)) {
        out.part("xl/charts/chart" + c + ".xml", chart::write_chart(book, sheet_index, chart),
                 "application/vnd.openxmlformats-officedocument.drawingml.chart+xml");
        return rels.add("chart", "../charts/chart" + c + ".xml");
    }
    out.part("xl/charts/chartEx" + c + ".xml", chartex::write_chartex(book, sheet_index, chart, out.chart_formulas),
             "application/vnd.ms-office.chartex+xml");
    out.part("xl/charts/style" + c + ".xml", chartex::style_xml(), "application/vnd.ms-office.chartstyle+xml");
    out.part("xl/charts/colors" + c + ".xml", chartex::colors_xml(), "application/vnd.ms-office.chartcolorstyle+xml");
    // The style and colors belong to the chart part, so they go into its own relationships file
    // and not into the drawing's rels.
    write::Rels own;
    own.add_uri(write::uri::CHART_STYLE_REL, "style" + c + ".xml");
    own.add_uri(write::uri::CHART_COLOR_STYLE_REL, "colors" + c + ".xml");
    out.part("xl/charts/_rels/chartEx" + c + ".xml.rels", own.xml());
    return rels.add_uri(write::uri::CHARTEX_REL, "../charts/chartEx" + c + ".xml");
}

// The picture's media part; returns the drawing's relationship id for it.
std::string picture_part(const orlith_model::features::Image& image, write::Rels& rels, write::Out& out) {
    const std::string n = std::to_string(++out.last_image);
    // The extension is worked out from both the mime type and the bytes. It names the part and
    // also selects the content type, so the two stay in step.
    const std::string ext(drawing::image_ext(image.mime, image.data.view()));
    out.default_type(ext, drawing::image_content_type(ext));
    const auto bytes = image.data.view();
    out.part("xl/media/image" + n + "." + ext, std::string(bytes.begin(), bytes.end()));
    return rels.add("image", "../media/image" + n + "." + ext);
}

}  // namespace

void drawing_xml(std::string& xml, const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                 write::Rels& sheet_rels, write::Out& out) {
    const auto& sheet = *book.sheet(sheet_index);
    // Returns before the counter moves, so a sheet with nothing to draw uses up no drawing number
    // and gets no element. Slicers alone don't count.
    if (sheet.images.empty() && sheet.charts.empty() && sheet.shapes.empty()) return;
    const std::string d = std::to_string(++out.last_drawing);
    // Ids in here are valid only inside the drawing part; sheet_rels is a separate set for the
    // sheet's XML.
    write::Rels rels;
    std::vector<Obj> objects;
    // In stacking order: a drawing's later anchors lie on top.
    for (const orlith_model::sheet::Stacked& object : orlith_model::sheet::stacking_order(sheet)) {
        switch (object.kind) {
            case orlith_model::features::ObjectKind::Image: {
                const auto& image = sheet.images[object.index];
                // Skipped before picture_part runs, so an image without data takes no image number
                // and leaves no relationship behind.
                if (image.data.empty()) break;
                objects.push_back({Obj::Kind::Picture, image, picture_part(image, rels, out), ""});
                // Has to follow the push_back, since the id is stored on the object just added.
                // The target of an external link is marked as such in the relationships; others
                // are written as parts of the package.
                if (const auto& link = image.kept_link) {
                    objects.back().link_rel_id = link->external ? rels.add_external("hyperlink", link->target)
                                                                : rels.add("hyperlink", link->target);
                }
                break;
            }
            case orlith_model::features::ObjectKind::Chart: {
                const auto& chart = sheet.charts[object.index];
                objects.push_back({Obj::Kind::Chart, chart, chart_parts(book, sheet_index, chart, rels, out), ""});
                break;
            }
            case orlith_model::features::ObjectKind::Shape:
                objects.push_back({Obj::Kind::Shape, sheet.shapes[object.index], "", ""});
                break;
            case orlith_model::features::ObjectKind::Slicer: break;  // slicers are not written to the file
        }
    }
    out.part("xl/drawings/drawing" + d + ".xml", drawing::write_drawing(sheet, book.theme, objects),
             "application/vnd.openxmlformats-officedocument.drawing+xml");
    // Written after the loop has collected the relationships; a drawing made only of shapes has
    // none and gets no rels part.
    if (!rels.empty()) out.part("xl/drawings/_rels/drawing" + d + ".xml.rels", rels.xml());
    xml += "<drawing r:id=\"" + sheet_rels.add("drawing", "../drawings/drawing" + d + ".xml") + "\"/>";
}

}  // namespace orlith_xlsx::sheet_write
