/*
 * Writes a model Shape as the XML of a spreadsheet drawing, the counterpart of the shape reader.
 * append_shape lets the ink writer try an ink shape first, then appends names, transform,
 * geometry, fill, outline and text to one string, in the order the schema demands. Points become
 * EMU, and font sizes hundredths of a point, after non-finite numbers are replaced or dropped and
 * the rest clamped. Kept geometry and presets are preferred to what the kind alone would give, so
 * that a shape read from a file is written with its detail.
 */
#include "shape_write.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/drawing/ink.h"
#include "orlith_xlsx/drawing/write.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::features::Shape;
using orlith_model::features::ShapeFormat;
using orlith_model::features::ShapeKind;
using orlith_model::features::ShapeTextAlign;
using orlith_model::features::ShapeTextAnchor;
using orlith_model::style::Color;

// The fallback for a shape without a preset. Arrow shares the line geometry, as its head comes
// from the tailEnd in append_outline. Ink arrives here when the ink writer has declined it, and
// becomes a rectangle. With no default label, a compiler can warn when a new kind is not handled.
std::string_view geometry(ShapeKind kind) noexcept {
    switch (kind) {
        case ShapeKind::RoundedRectangle: return "roundRect";
        case ShapeKind::Ellipse: return "ellipse";
        case ShapeKind::Triangle: return "triangle";
        case ShapeKind::Line:
        case ShapeKind::Arrow: return "line";
        case ShapeKind::Rectangle:
        case ShapeKind::TextBox:
        case ShapeKind::Icon:
        case ShapeKind::Ink:
        case ShapeKind::Freeform: break;
    }
    return "rect";
}

// A preset by its name, with its adjust values where it has them.
void append_preset(std::string& out, const orlith_model::features::ShapePreset& preset) {
    out.append("<a:prstGeom prst=\"").append(xml::esc_attr(preset.name)).append("\"><a:avLst");
    // The avLst element is written even when it has no guides; it is then closed at once.
    if (preset.adjustments.empty()) {
        out.append("/></a:prstGeom>");
        return;
    }
    out.append(">");
    for (const auto& [name, formula] : preset.adjustments) {
        out.append("<a:gd name=\"").append(xml::esc_attr(name)).append("\" fmla=\"");
        out.append(xml::esc_attr(formula)).append("\"/>");
    }
    out.append("</a:avLst></a:prstGeom>");
}

// A freeform's paths as a:custGeom, for a freeform without its read geometry or no longer as read.
void append_custom_geometry(std::string& out, const std::vector<orlith_model::features::ShapePath>& paths) {
    using orlith_model::features::PathVerb;
    // Both tables are indexed by the numeric value of PathVerb, so their order must be that of its
    // enumerators, and a new verb needs an entry in each.
    static constexpr std::string_view ELEMENTS[] = {"moveTo", "lnTo", "cubicBezTo", "quadBezTo", "arcTo", "close"};
    // Points for each step, two values apiece. arcTo has 0 because its values go out as
    // attributes, and close has no values at all.
    static constexpr int POINTS[] = {1, 1, 3, 2, 0, 0};
    const auto whole = [](double v) {
        // Coordinates must be whole numbers in the file. Clamping comes before rounding because
        // llround is unspecified for values outside its range, and clamp would pass NaN on, hence
        // the finite test; NaN and infinities become 0.
        return std::to_string(std::llround(std::isfinite(v) ? std::clamp(v, -1e15, 1e15) : 0.0));
    };
    out.append("<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/>");
    out.append("<a:rect l=\"0\" t=\"0\" r=\"r\" b=\"b\"/><a:pathLst>");
    for (const auto& path : paths) {
        out.append("<a:path w=\"").append(whole(path.w)).append("\" h=\"").append(whole(path.h)).append("\"");
        // Fill and stroke are written when they are off; read_path takes their absence as on.
        if (!path.fill) out.append(" fill=\"none\"");
        if (!path.stroke) out.append(" stroke=\"0\"");
        out.append(">");
        for (const auto& step : path.steps) {
            const auto verb = static_cast<std::size_t>(step.verb);
            // Tested before anything is appended, so a verb outside the tables leaves no
            // half-written element.
            if (verb >= std::size(ELEMENTS)) continue;
            const std::string_view name = ELEMENTS[verb];
            out.append("<a:").append(name);
            if (step.verb == PathVerb::ArcTo) {
                // The slots are those read_path fills: the two radii, then the start and swing
                // angles.
                out.append(" wR=\"").append(whole(step.values[0])).append("\" hR=\"").append(whole(step.values[1]));
                out.append("\" stAng=\"").append(whole(step.values[2]));
                out.append("\" swAng=\"").append(whole(step.values[3]));
                out.append("\"/>");
                continue;
            }
            if (POINTS[verb] == 0) {
                out.append("/>");
                continue;
            }
            out.append(">");
            for (int i = 0; i < POINTS[verb]; ++i) {
                // Point i takes slots 2i and 2i + 1, so the last point of a cubicBezTo uses 4 and
                // 5.
                out.append("<a:pt x=\"").append(whole(step.values[2 * i])).append("\" y=\"");
                out.append(whole(step.values[2 * i + 1])).append("\"/>");
            }
            out.append("</a:").append(name).append(">");
        }
        out.append("</a:path>");
    }
    out.append("</a:pathLst></a:custGeom>");
}

// The line element's attributes as read; a line with no width of its own is 0.75 points.
std::string outline_attributes(const ShapeFormat& format) {
    // An unset width of 0.75 points comes out as 9525 EMU. The w attribute is present in every
    // result, so a caller that must not state a width has to leave this call out.
    const float width = format.line_width && std::isfinite(*format.line_width) ? *format.line_width : 0.75f;
    const double emu = std::clamp(static_cast<double>(width), 0.0, 1584.0) * 12700;
    std::string out = " w=\"" + std::to_string(std::llround(emu)) + "\"";
    if (!format.line_cap.empty()) out.append(" cap=\"").append(xml::esc_attr(format.line_cap)).append("\"");
    if (!format.line_compound.empty()) out.append(" cmpd=\"").append(xml::esc_attr(format.line_compound)).append("\"");
    return out;
}

// The dash and the join, the line element's children after its fill.
std::string outline_children(const ShapeFormat& format) {
    std::string out;
    if (!format.line_dash.empty())
        out.append("<a:prstDash val=\"").append(xml::esc_attr(format.line_dash)).append("\"/>");
    const std::string_view join = format.line_join;
    // A join name other than the three known ones writes nothing, since it would become an element
    // name.
    if (join == "round" || join == "bevel") out.append("<a:").append(join).append("/>");
    if (join == "miter") {
        out.append("<a:miter");
        if (const auto limit = format.line_miter_limit) out.append(" lim=\"").append(std::to_string(*limit)).append("\"");
        out.append("/>");
    }
    return out;
}

void append_outline(std::string& out, const Shape& shape, const orlith_model::style::Theme& theme) {
    const ShapeFormat& format = shape.format;
    // Built before the cases below because all of them need it, and whether it is empty decides if
    // a colourless outline is written.
    const std::string children = outline_children(format);
    if (format.no_line) {
        // The attributes are left out when no width was read, so that the 0.75 default is not put
        // on a line that is not drawn.
        out.append("<a:ln").append(format.line_width ? outline_attributes(format) : "").append("><a:noFill/>");
        out.append(children).append("</a:ln>");
        return;
    }
    const bool arrow = shape.kind == ShapeKind::Arrow;
    const auto color = color_xml(shape.line, shape.line_mods, theme);
    // An arrow goes on even without a colour, since its head needs a line element to sit in; it is
    // then drawn in black.
    if (!color && !arrow) {
        // No colour of its own: the width, dash, cap, compound and join still say how the default line looks.
        if (format.line_width || !children.empty() || !format.line_cap.empty() || !format.line_compound.empty())
            out.append("<a:ln").append(outline_attributes(format)).append(">").append(children).append("</a:ln>");
        return;
    }
    out.append("<a:ln").append(outline_attributes(format)).append("><a:solidFill>");
    out.append(color ? *color : "<a:srgbClr val=\"000000\"/>").append("</a:solidFill>").append(children);
    // The end must follow the dash and join in the schema's order. On reading, it is what makes
    // kind_of return Arrow instead of Line.
    if (arrow) out.append("<a:tailEnd type=\"triangle\"/>");
    out.append("</a:ln>");
}

std::string_view vertical(const Shape& shape) noexcept {
    // The results start with a space so they can be appended right after another attribute. With
    // no anchor set, a text box states top and other shapes state nothing.
    if (!shape.format.anchor) return shape.kind == ShapeKind::TextBox ? " anchor=\"t\"" : "";
    switch (*shape.format.anchor) {
        case ShapeTextAnchor::Middle: return " anchor=\"ctr\"";
        case ShapeTextAnchor::Bottom: return " anchor=\"b\"";
        case ShapeTextAnchor::Top: break;
    }
    return " anchor=\"t\"";
}

// An unset alignment gives no element, while an explicit left is written out, so the two stay
// distinct when read again.
std::string_view paragraph_properties(const ShapeFormat& format) noexcept {
    if (!format.align) return "";
    switch (*format.align) {
        case ShapeTextAlign::Center: return "<a:pPr algn=\"ctr\"/>";
        case ShapeTextAlign::Right: return "<a:pPr algn=\"r\"/>";
        case ShapeTextAlign::Left: break;
    }
    return "<a:pPr algn=\"l\"/>";
}

std::string run_attributes(const ShapeFormat& format) {
    std::string out;
    if (format.font_size && std::isfinite(*format.font_size)) {
        // Rounding happens after the change to hundredths, so half points survive: 10.5 gives
        // 1050.
        const double points = std::clamp(static_cast<double>(*format.font_size), 1.0, 4000.0);
        out.append(" sz=\"").append(std::to_string(std::llround(points * 100))).append("\"");
    }
    if (format.bold) out.append(" b=\"1\"");
    if (format.italic) out.append(" i=\"1\"");
    return out;
}

// The order outline, fill, font is the schema's for run properties and must be kept. An empty
// result lets append_text close the element at once.
std::string run_children(const ShapeFormat& format, const orlith_model::style::Theme& theme) {
    std::string out;
    if (format.text_outline) {
        // An outline whose colour gives no XML is dropped whole, with its width.
        if (const auto color = color_xml(format.text_outline->first, {}, theme)) {
            const float width = format.text_outline->second;
            const double points = std::isfinite(width) ? std::clamp(static_cast<double>(width), 0.0, 100.0) : 0.0;
            out.append("<a:ln w=\"").append(std::to_string(std::llround(points * 12700))).append("\"><a:solidFill>");
            out.append(*color).append("</a:solidFill></a:ln>");
        }
    }
    if (const auto color = color_xml(format.text_color, {}, theme)) {
        out.append("<a:solidFill>").append(*color).append("</a:solidFill>");
    }
    if (format.font) out.append("<a:latin typeface=\"").append(xml::esc_attr(*format.font)).append("\"/>");
    return out;
}

// One paragraph a line; an empty line keeps the run format in its end mark.
void append_text(std::string& out, const Shape& shape, const orlith_model::style::Theme& theme) {
    out.append("<xdr:txBody><a:bodyPr wrap=\"square\" rtlCol=\"0\"").append(vertical(shape)).append("/><a:lstStyle/>");
    // The same paragraph and run format is repeated for each line, as the model holds one format
    // for the whole text; the strings are built once, before the loop.
    const std::string_view paragraph = paragraph_properties(shape.format);
    const std::string attributes = run_attributes(shape.format);
    const std::string children = run_children(shape.format, theme);
    const std::string_view text = shape.text;
    std::size_t start = 0;
    while (true) {
        // find returns npos on the last line, which min turns into the text's end, and that ends
        // the loop. "A\n" therefore gives two paragraphs, "A" and an empty one, matching how
        // body_text joins them.
        const std::size_t stop = std::min(text.find('\n', start), text.size());
        const std::string_view piece = text.substr(start, stop - start);
        out.append("<a:p>").append(paragraph);
        if (piece.empty()) {
            out.append("<a:endParaRPr lang=\"en-US\"").append(attributes).append("/>");
        } else {
            out.append("<a:r><a:rPr lang=\"en-US\"").append(attributes);
            if (children.empty()) {
                out.append("/>");
            } else {
                out.append(">").append(children).append("</a:rPr>");
            }
            out.append("<a:t>").append(xml::esc(piece)).append("</a:t></a:r>");
        }
        out.append("</a:p>");
        if (stop == text.size()) break;
        start = stop + 1;
    }
    out.append("</xdr:txBody>");
}

}  // namespace

void append_shape(std::string& out, const Shape& shape, const orlith_model::style::Theme& theme,
                  std::size_t position) {
    if (shape.kind == ShapeKind::Ink) {
        // The id is capped before the cast so that a huge position cannot wrap round to a small
        // id. The first object, at position 0, gets id 2.
        const auto id = static_cast<std::uint32_t>(
            std::min<std::size_t>(position + 2, std::numeric_limits<std::uint32_t>::max()));
        // When the ink writer gives nothing, the shape goes on as an ordinary one instead of
        // vanishing.
        if (const auto stroke = ink::write(shape, theme, id)) {
            out += *stroke;
            return;
        }
    }
    out.append("<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"").append(std::to_string(position + 2));
    out.append("\" name=\"Shape ").append(std::to_string(position + 1)).append("\"/><xdr:cNvSpPr");
    if (shape.kind == ShapeKind::TextBox) out.append(" txBox=\"1\"");
    out.append("/></xdr:nvSpPr><xdr:spPr>").append(xfrm(shape.anchor, "a:xfrm"));
    // The kept text is used while the paths still equal those it was read with. Any edit to them
    // makes the comparison fail, and the geometry is rebuilt from the paths.
    if (shape.kind == ShapeKind::Freeform && shape.kept_geometry && shape.kept_geometry->paths == shape.paths) {
        out.append(shape.kept_geometry->text);
    } else if (shape.kind == ShapeKind::Freeform) {
        append_custom_geometry(out, shape.paths);
    } else if (shape.preset) {
        // A stored preset wins over the kind, which may be no more than the Rectangle that kind_of
        // gives to names it has no case for.
        append_preset(out, *shape.preset);
    } else {
        append_preset(out, {std::string(geometry(shape.kind)), {}});
    }
    // The fill has to stand between the geometry and the outline. Without a colour no element is
    // written, which leaves the default fill in force instead of none.
    if (const auto fill = color_xml(shape.fill, shape.fill_mods, theme)) {
        out.append("<a:solidFill>").append(*fill).append("</a:solidFill>");
    }
    append_outline(out, shape, theme);
    out.append("</xdr:spPr>");
    // A shape without text gets no text body; a text box is still known by its txBox flag.
    if (!shape.text.empty()) append_text(out, shape, theme);
    out.append("</xdr:sp>");
}

}  // namespace orlith_xlsx::drawing
