#include "orlith_xlsx/drawing/ink.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "orlith_xlsx/drawing/write.h"

namespace orlith_xlsx::drawing::ink {
namespace {

using orlith_model::features::Anchor;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

constexpr double EMU_PER_PX = 9525.0;
constexpr double LARGEST = 10'000'000.0;  // pixels, for coordinates and sizes
constexpr std::size_t MAX_POINTS = 20'000;
constexpr std::uint32_t MAX_PEN = 40;
constexpr std::uint32_t FIRST_TRANSLUCENT_PEN = 9;  // this width and wider are drawn at 45 % opacity

// Whole EMU, halves away from zero; callers keep |pixels| within LARGEST so it fits.
long long emu(double pixels) noexcept { return std::llround(pixels * EMU_PER_PX); }

// The pen width a fill carries: the red channel of an RGB fill, else 2.
std::optional<std::uint32_t> pen_width(Color fill) noexcept {
    if (fill.kind() != Color::Kind::Rgb) return 2;
    const std::uint32_t red = (fill.rgb() >> 16) & 0xFF;
    if (red > MAX_PEN) return std::nullopt;
    return std::max<std::uint32_t>(red, 1);
}

// The whole text as a decimal number within LARGEST; nothing else is accepted.
std::optional<double> coordinate(std::string_view text) noexcept {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!(std::abs(value) <= LARGEST)) return std::nullopt;
    return value;
}

// The points as EMU pairs; none when any piece is not "x,y" or there are too many.
std::optional<std::vector<std::pair<long long, long long>>> emu_points(std::string_view text) {
    std::vector<std::pair<long long, long long>> points;
    std::size_t start = 0;
    while (true) {
        const std::size_t stop = std::min(text.find(';', start), text.size());
        if (points.size() == MAX_POINTS) return std::nullopt;
        const std::string_view piece = text.substr(start, stop - start);
        const std::size_t comma = piece.find(',');
        if (comma == std::string_view::npos) return std::nullopt;
        const auto x = coordinate(piece.substr(0, comma));
        const auto y = coordinate(piece.substr(comma + 1));
        if (!x || !y) return std::nullopt;
        points.emplace_back(emu(*x), emu(*y));
        if (stop == text.size()) break;
        start = stop + 1;
    }
    return points;
}

std::string hex6(orlith_model::style::RgbTriple rgb) {
    static constexpr char DIGITS[] = "0123456789ABCDEF";
    std::string out;
    for (const std::uint8_t byte : {rgb.r, rgb.g, rgb.b}) {
        out += DIGITS[byte >> 4];
        out += DIGITS[byte & 0xF];
    }
    return out;
}

std::string point(std::string_view element, std::pair<long long, long long> at) {
    return "<a:" + std::string(element) + "><a:pt x=\"" + std::to_string(at.first) + "\" y=\"" +
           std::to_string(at.second) + "\"/></a:" + std::string(element) + ">";
}

// --- reading ---

bool attrs_among(const xml::El& el, std::initializer_list<std::string_view> names) noexcept {
    return std::ranges::all_of(el.attrs, [&](const xml::Attr& attr) {
        return std::ranges::find(names, std::string_view(attr.name)) != names.end();
    });
}

bool children_among(const xml::El& el, std::initializer_list<std::string_view> names) noexcept {
    return std::ranges::all_of(el.children, [&](const xml::El& child) {
        return std::ranges::find(names, std::string_view(child.name)) != names.end();
    });
}

bool bare(const xml::El& el) noexcept { return el.attrs.empty() && el.children.empty(); }

bool positive(const xml::El& el, std::string_view name) noexcept {
    const auto value = el.attr_i64(name);
    return value && *value > 0;
}

bool size_ok(double size) noexcept { return size > 0 && size <= LARGEST; }

// The transform's extent matches the anchor's size to within float rounding.
bool extent_matches(std::int64_t emu_size, double size) noexcept {
    const double tolerance = std::max(2.0 * std::ldexp(1.0, -23) * size, 0.001);
    return std::abs(static_cast<double>(emu_size) / EMU_PER_PX - size) <= tolerance;
}

bool shape_frame_ok(const xml::El& sp) noexcept {
    if (sp.name != "sp" || !children_among(sp, {"spPr", "nvSpPr"}) || !attrs_among(sp, {"macro", "textlink"})) {
        return false;
    }
    if (!std::ranges::all_of(sp.attrs, [](const xml::Attr& attr) { return attr.value.empty(); })) return false;
    for (const xml::El& nv : sp.kids("nvSpPr")) {
        const xml::El* flags = nv.child("cNvSpPr");
        if (flags != nullptr && flags->attr_bool("txBox").value_or(false)) return false;
    }
    return true;
}

bool transform_ok(const xml::El& sp_pr, const Anchor& anchor) noexcept {
    const xml::El* no_fill = one(sp_pr.children, "noFill");
    const xml::El* xfrm = one(sp_pr.children, "xfrm");
    if (no_fill == nullptr || !bare(*no_fill) || xfrm == nullptr || !xfrm->attrs.empty()) return false;
    if (!children_among(*xfrm, {"off", "ext"})) return false;
    const xml::El* off = one(xfrm->children, "off");
    const xml::El* ext = one(xfrm->children, "ext");
    if (off == nullptr || off->attr_i64("x") != 0 || off->attr_i64("y") != 0) return false;
    if (ext == nullptr || !positive(*ext, "cx") || !positive(*ext, "cy")) return false;
    if (!size_ok(anchor.width) || !size_ok(anchor.height)) return false;
    return extent_matches(*ext->attr_i64("cx"), anchor.width) && extent_matches(*ext->attr_i64("cy"), anchor.height);
}

// The single path of the custom geometry.
const xml::El* geometry_path(const xml::El& sp_pr) noexcept {
    const xml::El* geom = one(sp_pr.children, "custGeom");
    if (geom == nullptr || !geom->attrs.empty()) return nullptr;
    if (!children_among(*geom, {"rect", "avLst", "gdLst", "ahLst", "cxnLst", "pathLst"})) return nullptr;
    std::size_t rects = 0;
    for (const xml::El& child : geom->children) {
        if (child.name == "rect") {
            if (++rects > 1 || !child.children.empty() || !attrs_among(child, {"l", "t", "r", "b"})) return nullptr;
        } else if (child.name != "pathLst" && !bare(child)) {
            return nullptr;
        }
    }
    const xml::El* list = one(geom->children, "pathLst");
    if (list == nullptr || list->children.size() != 1 || list->children[0].name != "path") return nullptr;
    const xml::El& path = list->children[0];
    if (!positive(path, "w") || !positive(path, "h") || path.attr("fill") != "none") return nullptr;
    if (!attrs_among(path, {"w", "h", "fill", "stroke", "extrusionOk"})) return nullptr;
    if (path.attr("stroke") && path.attr_bool("stroke") != true) return nullptr;
    if (path.attr("extrusionOk") && path.attr_bool("extrusionOk") != false) return nullptr;
    if (path.children.size() < 2 || path.children.size() > MAX_POINTS) return nullptr;
    return &path;
}

struct Pen {
    std::uint32_t width = 0;
    Color color;
};

std::optional<Pen> outline(const xml::El& sp_pr) noexcept {
    const xml::El* ln = one(sp_pr.children, "ln");
    if (ln == nullptr || !attrs_among(*ln, {"w", "cap", "cmpd", "algn"}) || ln->attr("cap") != "flat") {
        return std::nullopt;
    }
    if (ln->attr("cmpd") && ln->attr("cmpd") != "sng") return std::nullopt;
    if (ln->attr("algn") && ln->attr("algn") != "ctr") return std::nullopt;
    if (!children_among(*ln, {"miter", "solidFill"})) return std::nullopt;
    const auto w = ln->attr_i64("w");
    if (!w || *w % 9525 != 0 || *w / 9525 < 1 || *w / 9525 > MAX_PEN) return std::nullopt;
    const auto width = static_cast<std::uint32_t>(*w / 9525);
    const xml::El* miter = one(ln->children, "miter");
    const xml::El* fill = one(ln->children, "solidFill");
    if (miter == nullptr || !bare(*miter) || fill == nullptr) return std::nullopt;
    if (fill->children.size() != 1 || fill->children[0].name != "srgbClr") return std::nullopt;
    const xml::El& rgb = fill->children[0];
    if (!attrs_among(rgb, {"val"}) || !children_among(rgb, {"alpha"})) return std::nullopt;
    if (rgb.children.empty()) {
        if (width >= FIRST_TRANSLUCENT_PEN) return std::nullopt;
    } else {
        const xml::El* alpha = one(rgb.children, "alpha");
        if (alpha == nullptr || !alpha->children.empty() || !attrs_among(*alpha, {"val"})) return std::nullopt;
        if (alpha->attr_i64("val") != (width >= FIRST_TRANSLUCENT_PEN ? 45'000 : 100'000)) return std::nullopt;
    }
    const auto color = Color::from_hex(rgb.attr("val").value_or(""));
    if (!color) return std::nullopt;
    return Pen{width, *color};
}

// Shortest fixed-notation text that reads back to the same float.
void append_number(std::string& out, double value) {
    char buffer[64];
    const auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value), std::chars_format::fixed);
    if (error == std::errc()) out.append(buffer, end);
}

// The points in pixels, "x,y;x,y"; none unless moveTo then only lnTo, each with one plain point.
std::optional<std::string> points_text(const xml::El& path, const Anchor& anchor) {
    const double scale_x = anchor.width / static_cast<double>(*path.attr_i64("w"));
    const double scale_y = anchor.height / static_cast<double>(*path.attr_i64("h"));
    std::string text;
    for (std::size_t i = 0; i < path.children.size(); ++i) {
        const xml::El& command = path.children[i];
        if (command.name != (i == 0 ? "moveTo" : "lnTo") || !command.attrs.empty()) return std::nullopt;
        if (command.children.size() != 1 || command.children[0].name != "pt") return std::nullopt;
        const xml::El& pt = command.children[0];
        if (!pt.children.empty() || !attrs_among(pt, {"x", "y"})) return std::nullopt;
        const auto x = pt.attr_i64("x");
        const auto y = pt.attr_i64("y");
        if (!x || !y) return std::nullopt;
        const double px = static_cast<double>(*x) * scale_x;
        const double py = static_cast<double>(*y) * scale_y;
        if (!(std::abs(px) <= LARGEST) || !(std::abs(py) <= LARGEST)) return std::nullopt;
        if (i > 0) text += ';';
        append_number(text, px);
        text += ',';
        append_number(text, py);
    }
    return text;
}

}  // namespace

const xml::El* one(std::span<const xml::El> children, std::string_view name) noexcept {
    const xml::El* found = nullptr;
    for (const xml::El& child : children) {
        if (child.name != name) continue;
        if (found != nullptr) return nullptr;
        found = &child;
    }
    return found;
}

std::optional<std::string> write(const Shape& shape, const orlith_model::style::Theme& theme, std::uint32_t id) {
    if (shape.kind != ShapeKind::Ink || shape.format.no_line) return std::nullopt;
    const auto pen = pen_width(shape.fill);
    if (!pen) return std::nullopt;
    const Anchor& anchor = shape.anchor;
    if (!size_ok(anchor.width) || !size_ok(anchor.height)) return std::nullopt;
    if (!std::isfinite(anchor.dx) || !std::isfinite(anchor.dy)) return std::nullopt;
    const auto points = emu_points(shape.text);
    if (!points || points->size() < 2) return std::nullopt;
    const auto color = shape.line.resolve(theme);
    if (!color) return std::nullopt;

    const long long ext_x = emu(anchor.width);
    const long long ext_y = emu(anchor.height);
    const std::string number = std::to_string(id);
    std::string out = "<xdr:sp macro=\"\" textlink=\"\"><xdr:nvSpPr><xdr:cNvPr id=\"" + number + "\" name=\"Ink " +
                      number + "\"/><xdr:cNvSpPr/></xdr:nvSpPr><xdr:spPr>";
    out += xfrm(anchor, "a:xfrm");
    out += "<a:custGeom><a:avLst/><a:gdLst/><a:ahLst/><a:cxnLst/><a:pathLst><a:path w=\"" +
           std::to_string(std::max(ext_x, 1LL)) + "\" h=\"" + std::to_string(std::max(ext_y, 1LL)) +
           "\" fill=\"none\">";
    out += point("moveTo", points->front());
    for (std::size_t i = 1; i < points->size(); ++i) out += point("lnTo", (*points)[i]);
    out += "</a:path></a:pathLst></a:custGeom><a:noFill/><a:ln w=\"" + std::to_string(*pen * 9525) +
           "\" cap=\"flat\"><a:solidFill><a:srgbClr val=\"" + hex6(*color) + "\">";
    if (*pen >= FIRST_TRANSLUCENT_PEN) out += "<a:alpha val=\"45000\"/>";
    out += "</a:srgbClr></a:solidFill><a:miter/></a:ln></xdr:spPr></xdr:sp>";
    return out;
}

std::optional<Shape> read(const xml::El& element, const Anchor& anchor) {
    if (!shape_frame_ok(element)) return std::nullopt;
    const xml::El* sp_pr = one(element.children, "spPr");
    if (sp_pr == nullptr || !sp_pr->attrs.empty() || !children_among(*sp_pr, {"ln", "xfrm", "noFill", "custGeom"})) {
        return std::nullopt;
    }
    if (!transform_ok(*sp_pr, anchor)) return std::nullopt;
    const xml::El* path = geometry_path(*sp_pr);
    if (path == nullptr) return std::nullopt;
    const auto pen = outline(*sp_pr);
    if (!pen) return std::nullopt;
    auto text = points_text(*path, anchor);
    if (!text) return std::nullopt;
    Shape stroke;
    stroke.kind = ShapeKind::Ink;
    stroke.anchor = anchor;
    stroke.line = pen->color;
    stroke.fill = Color::Rgb(pen->width << 16);
    stroke.text = std::move(*text);
    return stroke;
}

}  // namespace orlith_xlsx::drawing::ink
