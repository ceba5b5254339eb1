/*
 * Converts the fill and outline of a chart area between its c:spPr element and an AreaLook,
 * resolving colors against the theme. Reading and writing both treat a look that sets nothing as
 * no look, so an empty c:spPr is neither kept nor produced.
 */
#include "area_look.h"

#include "orlith_xlsx/drawing/dml_color.h"
#include "trendline_line.h"
#include "write_parts.h"

namespace orlith_xlsx::chart {

using orlith_model::features::AreaLook;

std::optional<AreaLook> read_area_look(const xml::El* owner, const orlith_model::style::Theme& theme) {
    const auto* shape = owner ? owner->child("spPr") : nullptr;
    if (!shape) return std::nullopt;
    AreaLook look;
    if (const auto* fill = shape->child("solidFill")) look.fill = drawing::dml_color(*fill, theme);
    if (const auto* line = shape->child("ln")) {
        if (const auto* fill = line->child("solidFill")) look.line = drawing::dml_color(*fill, theme);
        look.line_width = line_width(*line);
        look.no_line = line->child("noFill") != nullptr;
    }
    // Shape properties of kinds not read here leave the look at its defaults, which counts as
    // none.
    if (look == AreaLook{}) return std::nullopt;
    return look;
}

std::string area_look_xml(const std::optional<AreaLook>& look, const orlith_model::style::Theme& theme) {
    if (!look) return {};
    const auto fill = drawing::color_xml(look->fill, {}, theme);
    const auto line = drawing::color_xml(look->line, {}, theme);
    // Tests the converted colors, not the look itself, so a color that yields no XML does not
    // leave an empty element.
    if (!fill && !line && !look->line_width && !look->no_line) return {};
    std::string out = "<c:spPr>";
    // The fill has to precede the outline, as the schema fixes the order of children.
    if (fill) out += "<a:solidFill>" + *fill + "</a:solidFill>";
    if (line || look->line_width || look->no_line) {
        out += "<a:ln";
        if (look->line_width) out += " w=\"" + line_width_emu(*look->line_width) + "\"";
        out += ">";
        // An outline takes a single fill, so no_line wins over a color.
        if (look->no_line)
            out += "<a:noFill/>";
        else if (line)
            out += "<a:solidFill>" + *line + "</a:solidFill>";
        out += "</a:ln>";
    }
    return out + "</c:spPr>";
}

// The name goes into the tags unescaped and without its prefix, so it must be a plain element
// name.
std::string wall_xml(std::string_view name, const std::optional<AreaLook>& look,
                     const orlith_model::style::Theme& theme) {
    const std::string shape = area_look_xml(look, theme);
    if (shape.empty()) return {};
    std::string out = "<c:";
    out.append(name).append(">").append(shape).append("</c:").append(name).append(">");
    return out;
}

}  // namespace orlith_xlsx::chart
