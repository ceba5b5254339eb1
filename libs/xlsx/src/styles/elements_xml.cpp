#include "orlith_xlsx/styles/elements_xml.h"

#include "orlith_xlsx/xml/write.h"
#include "words.h"

namespace orlith_xlsx::styles {

namespace st = orlith_model::style;

namespace {

void append_color_attrs(std::string& out, st::Color color) {
    switch (color.kind()) {
    case st::Color::Kind::Rgb:
        out += "rgb=\"FF";
        out += xml::hex_rgb(color.rgb());
        out += '"';
        return;
    case st::Color::Kind::Theme:
        out += "theme=\"";
        out += std::to_string(color.theme_index());
        out += '"';
        if (color.tint() != 0) {
            out += " tint=\"";
            out += xml::num(color.tint() / 1000.0);
            out += '"';
        }
        return;
    case st::Color::Kind::Auto:
        break;
    }
    out += "auto=\"1\"";
}

// Appends <name attrs/>.
void append_color_el(std::string& out, std::string_view name, st::Color color) {
    out += '<';
    out += name;
    out += ' ';
    append_color_attrs(out, color);
    out += "/>";
}

std::string color_el(std::string_view name, st::Color color) {
    std::string out;
    append_color_el(out, name, color);
    return out;
}

// Degrees as the file counts them: clockwise rotations become 91 to 180.
std::optional<int> file_rotation(std::int16_t rotation) {
    if (rotation >= 1 && rotation <= 90) return rotation;
    if (rotation >= -90 && rotation <= -1) return 90 - rotation;
    if (rotation == 255) return 255;
    return std::nullopt;
}

}  // namespace

std::string color_attrs(st::Color color) {
    std::string out;
    append_color_attrs(out, color);
    return out;
}

std::string font_xml(const st::Font& font, bool differential, bool theme_minor) {
    std::string out = "<font>";
    if (font.bold) out += "<b/>";
    if (font.italic) out += "<i/>";
    if (font.strike) out += "<strike/>";
    if (font.underline == st::Underline::Single) {
        out += "<u/>";
    } else if (font.underline != st::Underline::None) {
        out += "<u val=\"" + std::string(words::of(words::UNDERLINE, font.underline)) + "\"/>";
    }
    if (font.vert != st::VertAlign::Baseline) {
        out += "<vertAlign val=\"" + std::string(words::of(words::VERT_ALIGN, font.vert)) + "\"/>";
    }
    if (differential) {
        if (font.color != st::Color::Auto()) out += color_el("color", font.color);
        return out + "</font>";
    }
    out += "<sz val=\"" + xml::num(static_cast<double>(st::normalized_font_size(font.size))) + "\"/>";
    // An automatic colour is a font without one, as other programs read it.
    if (font.color != st::Color::Auto()) out += color_el("color", font.color);
    out += "<name val=\"" + xml::esc_attr(font.name.view()) + "\"/><family val=\"2\"/>";
    if (theme_minor) out += "<scheme val=\"minor\"/>";
    return out + "</font>";
}

std::string fill_xml(const st::Fill& fill, bool differential) {
    if (fill.pattern == st::PatternType::None) return "<fill><patternFill patternType=\"none\"/></fill>";
    // A differential solid fill shows its colour through bgColor; both carry it.
    if (differential && fill.pattern == st::PatternType::Solid) {
        return "<fill><patternFill patternType=\"solid\">" + color_el("fgColor", fill.fg) + color_el("bgColor", fill.fg) +
               "</patternFill></fill>";
    }
    std::string out = "<fill><patternFill patternType=\"";
    out += words::of(words::PATTERN, fill.pattern);
    out += "\">";
    if (fill.fg != st::Color::Auto()) {
        append_color_el(out, "fgColor", fill.fg);
    } else if (fill.pattern != st::PatternType::Gray125) {
        out += "<fgColor indexed=\"64\"/>";
    }
    if (fill.bg != st::Color::Auto()) {
        append_color_el(out, "bgColor", fill.bg);
    } else {
        out += "<bgColor indexed=\"64\"/>";
    }
    out += "</patternFill></fill>";
    return out;
}

std::string line_xml(std::string_view edge, const st::BorderLine& line) {
    const std::string name(edge);
    if (line.style == st::BorderStyle::None) return "<" + name + "/>";
    const std::string color =
        line.color == st::Color::Auto() ? std::string("<color indexed=\"64\"/>") : color_el("color", line.color);
    return "<" + name + " style=\"" + std::string(words::of(words::BORDER, line.style)) + "\">" + color + "</" + name +
           ">";
}

std::string border_xml(const st::Borders& borders) {
    const bool up = borders.diag_up.style != st::BorderStyle::None;
    const bool down = borders.diag_down.style != st::BorderStyle::None;
    std::string out = "<border";
    if (up) out += " diagonalUp=\"1\"";
    if (down) out += " diagonalDown=\"1\"";
    out += ">";
    out += line_xml("left", borders.left);
    out += line_xml("right", borders.right);
    out += line_xml("top", borders.top);
    out += line_xml("bottom", borders.bottom);
    // The file has one diagonal line for both directions.
    out += line_xml("diagonal", down ? borders.diag_down : borders.diag_up);
    return out + "</border>";
}

std::string alignment_xml(const st::Alignment& align) {
    if (align == st::Alignment{}) return {};
    std::string out = "<alignment";
    if (align.h != st::HAlign::General) out += " horizontal=\"" + std::string(words::of(words::HALIGN, align.h)) + "\"";
    if (align.v != st::VAlign::Bottom) out += " vertical=\"" + std::string(words::of(words::VALIGN, align.v)) + "\"";
    if (const auto degrees = file_rotation(align.rotation)) out += " textRotation=\"" + std::to_string(*degrees) + "\"";
    if (align.wrap) out += " wrapText=\"1\"";
    if (align.indent != 0) out += " indent=\"" + std::to_string(align.indent) + "\"";
    if (align.shrink) out += " shrinkToFit=\"1\"";
    return out + "/>";
}

}  // namespace orlith_xlsx::styles
