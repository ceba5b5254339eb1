#include <algorithm>

#include "orlith_xlsx/styles/read.h"
#include "words.h"

namespace orlith_xlsx::styles {

namespace st = orlith_model::style;

namespace {

constexpr float MIN_FONT_SIZE = 1.0f;
constexpr float MAX_FONT_SIZE = 409.0f;
constexpr std::uint32_t MAX_INDENT = 250;

// A flag element is on unless its val reads false.
bool flag(const xml::El& font, std::string_view name) {
    const xml::El* el = font.child(name);
    return el != nullptr && el->attr_bool("val") != false;
}

st::Color color_of(const xml::El* el, std::span<const std::uint32_t> palette) {
    return el == nullptr ? st::Color::Auto() : read_color(*el, palette);
}

std::int16_t rotation(std::int64_t degrees) {
    if (degrees >= 0 && degrees <= 90) return static_cast<std::int16_t>(degrees);
    if (degrees >= 91 && degrees <= 180) return static_cast<std::int16_t>(90 - degrees);
    if (degrees == 255) return 255;
    return 0;
}

}  // namespace

st::Font read_font(const xml::El& el, std::span<const std::uint32_t> palette) {
    st::Font font;
    const xml::El* name = el.child("name");
    if (name == nullptr) name = el.child("rFont");
    if (name != nullptr) {
        if (const auto val = name->attr("val")) font.name = orlith_core::SharedStr(*val);
    }
    if (const xml::El* sz = el.child("sz")) {
        if (const auto size = sz->attr_f64("val")) {
            font.size = static_cast<float>(std::clamp(*size, double{MIN_FONT_SIZE}, double{MAX_FONT_SIZE}));
        }
    }
    font.bold = flag(el, "b");
    font.italic = flag(el, "i");
    font.strike = flag(el, "strike");
    if (const xml::El* u = el.child("u")) {
        const auto val = u->attr("val");
        font.underline = val ? words::find<st::Underline>(words::UNDERLINE, *val).value_or(st::Underline::Single)
                             : st::Underline::Single;
    }
    if (const xml::El* vert = el.child("vertAlign")) {
        const auto val = vert->attr("val");
        if (val) font.vert = words::find<st::VertAlign>(words::VERT_ALIGN, *val).value_or(st::VertAlign::Baseline);
    }
    font.color = color_of(el.child("color"), palette);
    return font;
}

st::Fill read_fill(const xml::El& el, std::span<const std::uint32_t> palette, bool differential) {
    if (const xml::El* pattern = el.child("patternFill")) {
        const st::Color fg = color_of(pattern->child("fgColor"), palette);
        const st::Color bg = color_of(pattern->child("bgColor"), palette);
        const auto word = pattern->attr("patternType");
        // A differential solid fill keeps its colour in bgColor.
        if (differential && (!word || *word == "solid")) {
            const st::Color color = bg != st::Color::Auto() ? bg : fg;
            if (!word && color == st::Color::Auto()) return {};
            return {st::PatternType::Solid, color, st::Color::Auto()};
        }
        const auto type = word ? words::find<st::PatternType>(words::PATTERN, *word) : std::nullopt;
        if (!type || *type == st::PatternType::None) return {};
        return {*type, fg, bg};
    }
    if (const xml::El* gradient = el.child("gradientFill")) {
        const xml::El* stop = gradient->child("stop");
        const xml::El* color = stop == nullptr ? nullptr : stop->child("color");
        if (color == nullptr) return {};
        return {st::PatternType::Solid, read_color(*color, palette), st::Color::Auto()};
    }
    return {};
}

st::BorderLine read_line(const xml::El* el, std::span<const std::uint32_t> palette) {
    if (el == nullptr) return {};
    const auto word = el->attr("style");
    const auto style = word ? words::find<st::BorderStyle>(words::BORDER, *word) : std::nullopt;
    if (!style || *style == st::BorderStyle::None) return {};
    return {*style, color_of(el->child("color"), palette)};
}

st::Borders read_border(const xml::El& el, std::span<const std::uint32_t> palette) {
    const auto edge = [&](std::string_view name, std::string_view fallback) {
        const xml::El* line = el.child(name);
        if (line == nullptr && !fallback.empty()) line = el.child(fallback);
        return read_line(line, palette);
    };
    const st::BorderLine diagonal = read_line(el.child("diagonal"), palette);
    st::Borders borders;
    borders.left = edge("left", "start");
    borders.right = edge("right", "end");
    borders.top = edge("top", {});
    borders.bottom = edge("bottom", {});
    if (el.attr_bool("diagonalDown") == true) borders.diag_down = diagonal;
    if (el.attr_bool("diagonalUp") == true) borders.diag_up = diagonal;
    return borders;
}

st::Alignment read_alignment(const xml::El& el) {
    st::Alignment align;
    if (const auto h = el.attr("horizontal")) {
        align.h = words::find<st::HAlign>(words::HALIGN, *h).value_or(st::HAlign::General);
    }
    if (const auto v = el.attr("vertical")) {
        align.v = words::find<st::VAlign>(words::VALIGN, *v).value_or(st::VAlign::Bottom);
    }
    align.wrap = el.attr_bool("wrapText") == true;
    align.shrink = el.attr_bool("shrinkToFit") == true;
    if (const auto indent = el.attr_u32("indent")) {
        align.indent = static_cast<std::uint8_t>(std::min(*indent, MAX_INDENT));
    }
    if (const auto degrees = el.attr_i64("textRotation")) align.rotation = rotation(*degrees);
    return align;
}

}  // namespace orlith_xlsx::styles
