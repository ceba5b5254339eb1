/*
 * Builds the XML of a sheet's drawing from its list of pictures, charts and shapes. write_drawing
 * indexes the sheet's column and row positions once, then wraps each object in a two-cell anchor
 * whose end cell is worked out from the object's size in pixels. Ids and names come from the index
 * in the list, so reordering the objects renumbers them. Pictures and charts refer to other parts
 * through relationship ids that the caller must already have put in each Obj.
 */
#include "orlith_xlsx/drawing/write.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "orlith_model/sheet/geometry.h"
#include "orlith_xlsx/chartex/write.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"
#include "shape_write.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::features::Anchor;
using orlith_model::features::AnchorMode;
using orlith_model::features::ChartKind;

// The size of an Excel worksheet, which bounds the line indexes in Grid.
constexpr std::uint32_t COLUMNS = 16'384;
constexpr std::uint32_t ROWS = 1'048'576;

// Whole EMU of a length in pixels; negative and NaN lengths give 0, lengths past the
// 64-bit range its largest value (llround of such a value is unspecified).
std::int64_t emu(double pixels) noexcept {
    // 9525 EMU to the pixel is 914400 to the inch at 96 pixels an inch, so 100 pixels give 952500.
    const double value = pixels * 9525.0;
    // Written as a negated test because every comparison with NaN is false; value <= 0 would let
    // it through to llround.
    if (!(value > 0)) return 0;
    // The literal has no exact double and becomes 2 to the 63rd, one more than the largest result,
    // so the test has to include equality.
    if (value >= 9'223'372'036'854'775'807.0) return std::numeric_limits<std::int64_t>::max();
    return std::llround(value);
}

// Negative and NaN sizes become 0, so an anchor's end cannot fall before its start.
double size_of(float length) noexcept { return length > 0 ? length : 0.0; }

// The offsets are in pixels, and emu turns a negative one into 0. The four elements must stand in
// this order.
void append_marker(std::string& out, std::uint32_t col, double col_off, std::uint32_t row, double row_off) {
    out.append("<xdr:col>").append(std::to_string(col)).append("</xdr:col><xdr:colOff>");
    out.append(std::to_string(emu(col_off))).append("</xdr:colOff><xdr:row>").append(std::to_string(row));
    out.append("</xdr:row><xdr:rowOff>").append(std::to_string(emu(row_off))).append("</xdr:rowOff>");
}

std::string_view edit_as(AnchorMode mode) noexcept {
    switch (mode) {
        case AnchorMode::MoveOnly: return " editAs=\"oneCell\"";
        case AnchorMode::Absolute: return " editAs=\"absolute\"";
        // No attribute is needed, as moving and sizing with the cells is the format's default for
        // a two-cell anchor.
        case AnchorMode::MoveAndSize: break;
    }
    return "";
}

// The picture's kept link, its attributes as read after the new relationship id.
void append_link(std::string& out, const orlith_model::preserved::KeptLink& link, const std::string& rel_id) {
    out.append("<a:hlinkClick r:id=\"").append(xml::esc_attr(rel_id)).append("\"");
    // The names are written unescaped with their prefixes, so they must be valid XML names whose
    // prefixes are declared. None may be r:id, since a repeated attribute makes the document
    // malformed.
    for (const auto& [name, value] : link.attrs) {
        out.append(" ").append(name).append("=\"").append(xml::esc_attr(value)).append("\"");
    }
    out.append("/>");
}

void append_picture(std::string& out, const orlith_model::features::Image& image, std::size_t position,
                    const Obj& object) {
    out.append("<xdr:pic><xdr:nvPicPr><xdr:cNvPr id=\"").append(std::to_string(position + 2));
    out.append("\" name=\"Picture ").append(std::to_string(position + 1)).append("\" descr=\"");
    out.append(xml::esc_attr(image.alt)).append("\"");
    // Both the link and its new relationship id are needed: without an id the hyperlink would have
    // no target, so it is left out.
    if (image.kept_link && !object.link_rel_id.empty()) {
        out.append(">");
        append_link(out, *image.kept_link, object.link_rel_id);
        out.append("</xdr:cNvPr>");
    } else {
        out.append("/>");
    }
    out.append("<xdr:cNvPicPr><a:picLocks noChangeAspect=\"1\"/>");
    out.append("</xdr:cNvPicPr></xdr:nvPicPr><xdr:blipFill><a:blip r:embed=\"").append(xml::esc_attr(object.rel_id));
    out.append("\"/><a:stretch><a:fillRect/></a:stretch></xdr:blipFill><xdr:spPr>");
    out.append(xfrm(image.anchor, "a:xfrm"));
    out.append("<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr></xdr:pic>");
}

// The frame's start, names and transform, up to its graphic.
void append_frame_head(std::string& out, const Anchor& anchor, std::size_t position) {
    // Leaves the graphicFrame element open; both chart writers append the graphic and then close
    // it.
    out.append("<xdr:graphicFrame macro=\"\"><xdr:nvGraphicFramePr><xdr:cNvPr id=\"");
    out.append(std::to_string(position + 2)).append("\" name=\"Chart ").append(std::to_string(position + 1));
    out.append("\"/><xdr:cNvGraphicFramePr/></xdr:nvGraphicFramePr>").append(xfrm(anchor, "xdr:xfrm"));
}

void append_chart(std::string& out, const orlith_model::features::Chart& chart, std::size_t position,
                  const std::string& rel_id) {
    append_frame_head(out, chart.anchor, position);
    out.append("<a:graphic><a:graphicData uri=\"").append(write::uri::CHART).append("\"><c:chart r:id=\"");
    out.append(xml::esc_attr(rel_id)).append("\"/></a:graphicData></a:graphic></xdr:graphicFrame>");
}

// The frame for programs that show extended charts, and a plain box with a notice for
// those that do not.
void append_extended_chart(std::string& out, const orlith_model::features::Chart& chart, std::size_t position,
                           const std::string& rel_id) {
    const bool funnel = chart.kind == ChartKind::Funnel;
    // Funnel charts need a later namespace than the other extended kinds. Requires names a prefix,
    // which a reading program looks up as a namespace, so the declaration and Requires must use
    // the same one.
    const std::string_view prefix = funnel ? "cx2" : "cx1";
    out.append("<mc:AlternateContent xmlns:mc=\"").append(write::uri::MARKUP_COMPATIBILITY).append("\">");
    out.append("<mc:Choice xmlns:").append(prefix).append("=\"");
    out.append(funnel ? write::uri::CHARTEX_2015_10_21 : write::uri::CHARTEX_2015_9_8);
    out.append("\" Requires=\"").append(prefix).append("\">");
    append_frame_head(out, chart.anchor, position);
    out.append("<a:graphic><a:graphicData uri=\"").append(write::uri::CHARTEX).append("\"><cx:chart xmlns:cx=\"");
    out.append(write::uri::CHARTEX).append("\" r:id=\"").append(xml::esc_attr(rel_id));
    out.append("\"/></a:graphicData></a:graphic></xdr:graphicFrame></mc:Choice>");
    out.append("<mc:Fallback><xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"0\" name=\"\"/>");
    out.append("<xdr:cNvSpPr><a:spLocks noTextEdit=\"1\"/></xdr:cNvSpPr></xdr:nvSpPr><xdr:spPr>");
    // The notice box has the size of the chart, so it fills the same area when the fallback is
    // taken.
    out.append(xfrm(chart.anchor, "a:xfrm")).append("<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></xdr:spPr>");
    out.append("<xdr:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r><a:rPr lang=\"en-US\"/><a:t>This chart type can't be "
               "shown by this application.</a:t></a:r></a:p></xdr:txBody></xdr:sp></mc:Fallback>"
               "</mc:AlternateContent>");
}

// The sheet's line geometry, indexed once so that many anchors cost a search each.
struct Grid {
    orlith_model::sheet::LineIndex cols;
    orlith_model::sheet::LineIndex rows;

    // Both line tables of the sheet are dereferenced here, so they must not be null. The defaults
    // serve lines without a size of their own.
    explicit Grid(const orlith_model::sheet::Sheet& sheet)
        : cols(*sheet.cols, COLUMNS, sheet.default_col_width), rows(*sheet.rows, ROWS, sheet.default_row_height) {}
};

// The end cell is found from the far edge. With columns 64 pixels wide, an anchor in column 1 with
// dx 10 and width 100 starts at 74 and ends at 174. That lies in column 2, which starts at 128, so
// the end offset is 46 pixels, or 438150 EMU.
AnchorTags anchor_tags(const Grid& grid, const Anchor& anchor) {
    const double x = grid.cols.start_of(anchor.cell.col) + anchor.dx;
    const double y = grid.rows.start_of(anchor.cell.row) + anchor.dy;
    const double right = x + size_of(anchor.width);
    const double bottom = y + size_of(anchor.height);
    const std::uint32_t to_col = grid.cols.line_at(right);
    const std::uint32_t to_row = grid.rows.line_at(bottom);
    // The start tag is left unclosed so that edit_as can add its attribute. The open part then
    // takes in both markers, so the object's own element can follow it directly.
    AnchorTags tags{"<xdr:twoCellAnchor", "</xdr:twoCellAnchor>"};
    tags.open.append(edit_as(anchor.mode)).append("><xdr:from>");
    append_marker(tags.open, anchor.cell.col, anchor.dx, anchor.cell.row, anchor.dy);
    tags.open.append("</xdr:from><xdr:to>");
    append_marker(tags.open, to_col, right - grid.cols.start_of(to_col), to_row, bottom - grid.rows.start_of(to_row));
    tags.open.append("</xdr:to>");
    return tags;
}

const Anchor& anchor_of(const Obj& object) noexcept {
    // Every type the variant can hold must have an anchor member, or this does not compile. The
    // reference points into the object and lasts no longer than it does.
    return std::visit([](const auto& record) -> const Anchor& { return record.anchor; }, object.object);
}

}  // namespace

AnchorTags anchor_open(const orlith_model::sheet::Sheet& sheet, const Anchor& anchor) {
    // Indexes the whole sheet for a single anchor; for many anchors, build one Grid as
    // write_drawing does.
    return anchor_tags(Grid(sheet), anchor);
}

std::string xfrm(const Anchor& anchor, std::string_view tag) {
    std::string out;
    // The offset is left at zero because the surrounding anchor's cell markers carry the position.
    // The tag comes with its prefix, since shapes and pictures use a:xfrm and chart frames
    // xdr:xfrm.
    out.append("<").append(tag).append("><a:off x=\"0\" y=\"0\"/><a:ext cx=\"");
    out.append(std::to_string(emu(anchor.width))).append("\" cy=\"").append(std::to_string(emu(anchor.height)));
    out.append("\"/></").append(tag).append(">");
    return out;
}

std::string write_drawing(const orlith_model::sheet::Sheet& sheet, const orlith_model::style::Theme& theme,
                          const std::vector<Obj>& objects) {
    std::string out(xml::DECLARATION);
    // The prefixes declared here serve all the fragments below, including kept geometry text,
    // which carries the a: prefix. Extended charts declare their further prefixes themselves.
    out.append("<xdr:wsDr xmlns:xdr=\"").append(write::uri::SPREADSHEET_DRAWING);
    out.append("\" xmlns:a=\"").append(write::uri::DRAWINGML_MAIN);
    out.append("\" xmlns:r=\"").append(write::uri::RELATIONSHIPS);
    out.append("\" xmlns:c=\"").append(write::uri::CHART).append("\">");
    const Grid grid(sheet);
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const Obj& object = objects[i];
        const AnchorTags tags = anchor_tags(grid, anchor_of(object));
        out += tags.open;
        if (const auto* image = std::get_if<orlith_model::features::Image>(&object.object)) {
            append_picture(out, *image, i, object);
        } else if (const auto* chart = std::get_if<orlith_model::features::Chart>(&object.object)) {
            // Extended kinds need the compatibility wrapper with its fallback; the other charts go
            // out as a plain frame.
            if (chartex::is_extended(chart->kind)) {
                append_extended_chart(out, *chart, i, object.rel_id);
            } else {
                append_chart(out, *chart, i, object.rel_id);
            }
        } else if (const auto* shape = std::get_if<orlith_model::features::Shape>(&object.object)) {
            append_shape(out, *shape, theme, i);
        }
        // The schema requires clientData after the object in each anchor, even when it is empty.
        out.append("<xdr:clientData/>").append(tags.close);
    }
    out.append("</xdr:wsDr>");
    return out;
}

}  // namespace orlith_xlsx::drawing
