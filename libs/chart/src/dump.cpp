#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "orlith_chart/prim.h"

namespace orlith_chart {
namespace {

void num(std::string& out, float v) {
    out += ' ';
    if (!std::isfinite(v)) {
        out += std::isnan(v) ? "nan" : (v > 0 ? "inf" : "-inf");
        return;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 3);
    std::string_view text(buf, static_cast<std::size_t>(res.ptr - buf));
    if (text == "-0.000") text = "0.000";
    out += text;
}

void color(std::string& out, Rgba c) {
    out += " #";
    constexpr char HEX[] = "0123456789ABCDEF";
    for (std::uint8_t byte : {c.r, c.g, c.b, c.a}) {
        out += HEX[byte >> 4];
        out += HEX[byte & 15];
    }
}

void opt_color(std::string& out, const std::optional<Rgba>& c) {
    if (c) {
        color(out, *c);
    } else {
        out += " -";
    }
}

void stroke(std::string& out, const std::optional<Stroke>& s) {
    out += " stroke";
    if (s) {
        color(out, s->color);
        num(out, s->width);
    } else {
        out += " -";
    }
}

void points(std::string& out, const std::vector<Point>& pts) {
    out += " [";
    for (const Point& p : pts) {
        num(out, p.x);
        num(out, p.y);
        out += " ;";
    }
    out += " ]";
}

void line(std::string& out, const Prim::Rect& p) {
    out += "rect";
    for (float v : {p.x, p.y, p.w, p.h, p.radius}) num(out, v);
    out += " fill";
    opt_color(out, p.fill);
    stroke(out, p.stroke);
}

void line(std::string& out, const Prim::Polyline& p) {
    out += "polyline";
    num(out, p.width);
    color(out, p.color);
    if (p.dashed) out += " dashed";
    points(out, p.points);
}

void line(std::string& out, const Prim::Polygon& p) {
    out += "polygon fill";
    color(out, p.fill);
    stroke(out, p.stroke);
    points(out, p.points);
}

void line(std::string& out, const Prim::Wedge& p) {
    out += "wedge";
    for (float v : {p.cx, p.cy, p.r, p.inner, p.start, p.end}) num(out, v);
    out += " fill";
    color(out, p.fill);
    stroke(out, p.stroke);
}

void line(std::string& out, const Prim::Circle& p) {
    out += "circle";
    for (float v : {p.cx, p.cy, p.r}) num(out, v);
    out += " fill";
    opt_color(out, p.fill);
    stroke(out, p.stroke);
}

void line(std::string& out, const Prim::Text& p) {
    out += "text";
    for (float v : {p.x, p.y, p.size, p.angle}) num(out, v);
    color(out, p.color);
    out += p.bold ? " bold" : " regular";
    out += ' ';
    out += char('0' + p.halign % 10);
    out += char('0' + p.valign % 10);
    out += " \"";
    out += p.text;
    out += '"';
}

}  // namespace

std::string dump(const std::vector<Prim>& list) {
    std::string out;
    for (const Prim& p : list) {
        std::visit([&](const auto& v) { line(out, v); }, p);
        out += '\n';
    }
    return out;
}

}  // namespace orlith_chart
