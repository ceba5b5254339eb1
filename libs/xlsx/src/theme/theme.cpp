#include "orlith_xlsx/theme/theme.h"

#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_core/utf8.h"
#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/write/uris.h"
#include "orlith_xlsx/xml/write.h"

namespace orlith_xlsx::theme {

namespace st = orlith_model::style;

namespace {

std::optional<int> hex_digit(char c) noexcept {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// An optional "+" and hexadecimal digits whose value fits 32 bits; the low 24 bits kept.
std::optional<std::uint32_t> read_hex(std::string_view text) noexcept {
    text = orlith_core::utf8::trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const auto digit = hex_digit(c);
        if (!digit) return std::nullopt;
        value = value * 16 + static_cast<std::uint64_t>(*digit);
        if (value > UINT32_MAX) return std::nullopt;
    }
    return static_cast<std::uint32_t>(value & 0xFFFFFF);
}

// The colour of one scheme slot, or none to keep the default.
std::optional<std::uint32_t> read_slot(const xml::El& slot) {
    if (const xml::El* srgb = slot.child("srgbClr")) {
        // A value that does not read still ends the slot: the system colour is not tried.
        if (const auto val = srgb->attr("val")) return read_hex(*val);
    }
    const xml::El* sys = slot.child("sysClr");
    if (sys == nullptr) return std::nullopt;
    if (const auto last = sys->attr("lastClr")) {
        if (const auto rgb = read_hex(*last)) return rgb;
    }
    const auto val = sys->attr("val");
    if (val == "window") return 0xFFFFFF;
    if (val == "windowText") return 0x000000;
    return std::nullopt;
}

void read_latin(const xml::El& fonts, std::string_view which, orlith_core::SharedStr& into) {
    const xml::El* latin = fonts.path({which, "latin"});
    if (latin == nullptr) return;
    if (const auto face = latin->attr("typeface"); face && !face->empty()) into = orlith_core::SharedStr(*face);
}

}  // namespace

st::Theme read_theme(const xml::El& root) {
    st::Theme theme;
    if (const auto name = root.attr("name")) theme.name = orlith_core::SharedStr(*name);
    const xml::El* elements = root.child("themeElements");
    if (elements == nullptr) return theme;
    if (const xml::El* scheme = elements->child("clrScheme")) {
        for (const drawing::SchemeSlot& slot : drawing::SCHEME_SLOTS) {
            const xml::El* el = scheme->child(slot.element);
            if (el == nullptr) continue;
            if (const auto rgb = read_slot(*el)) theme.colors[slot.index] = *rgb;
        }
    }
    const xml::El* fonts = elements->child("fontScheme");
    if (fonts == nullptr) return theme;
    read_latin(*fonts, "majorFont", theme.major_font);
    read_latin(*fonts, "minorFont", theme.minor_font);
    return theme;
}

std::string write_theme(const st::Theme& theme) {
    const std::string name = theme.name.view().empty() ? std::string("Kestro") : xml::esc_attr(theme.name.view());
    std::string out(xml::DECLARATION);
    out += "<a:theme xmlns:a=\"";
    out += write::uri::DRAWINGML_MAIN;
    out += "\" name=\"" + name + "\"><a:themeElements><a:clrScheme name=\"" + name + "\">";
    for (const drawing::SchemeSlot& slot : drawing::SCHEME_SLOTS) {
        const std::string element(slot.element);
        out += "<a:" + element + "><a:srgbClr val=\"" + xml::hex_rgb(theme.colors[slot.index]) +
               "\"/></a:" + element + ">";
    }
    out += "</a:clrScheme>";
    const auto font = [](std::string_view which, const orlith_core::SharedStr& face) {
        return "<a:" + std::string(which) + "><a:latin typeface=\"" + xml::esc_attr(face.view()) +
               "\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:" + std::string(which) + ">";
    };
    out += "<a:fontScheme name=\"" + name + "\">" + font("majorFont", theme.major_font) +
           font("minorFont", theme.minor_font) + "</a:fontScheme>";
    constexpr std::string_view SOLID = "<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>";
    out += "<a:fmtScheme name=\"Kestro\"><a:fillStyleLst>";
    for (int i = 0; i < 3; ++i) out += SOLID;
    out += "</a:fillStyleLst><a:lnStyleLst>";
    for (const std::string_view width : {"6350", "12700", "19050"}) {
        out += "<a:ln w=\"" + std::string(width) + "\" cap=\"flat\" cmpd=\"sng\" algn=\"ctr\">";
        out += SOLID;
        out += "<a:prstDash val=\"solid\"/></a:ln>";
    }
    out += "</a:lnStyleLst><a:effectStyleLst>";
    for (int i = 0; i < 3; ++i) out += "<a:effectStyle><a:effectLst/></a:effectStyle>";
    out += "</a:effectStyleLst><a:bgFillStyleLst>";
    for (int i = 0; i < 3; ++i) out += SOLID;
    out += "</a:bgFillStyleLst></a:fmtScheme></a:themeElements><a:objectDefaults/><a:extraClrSchemeLst/></a:theme>";
    return out;
}

}  // namespace orlith_xlsx::theme
