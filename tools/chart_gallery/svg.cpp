#include "svg.h"

#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

using orlith_chart::Point;
using orlith_chart::Prim;
using orlith_chart::Rgba;
using orlith_chart::Stroke;

constexpr int ARC_STEPS = 96;  // segments of a full turn

std::string num(float v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::fixed, 3);
    return std::string(buf, res.ptr);
}

std::string attr(std::string_view name, const std::string& value) {
    return " " + std::string(name) + "=\"" + value + "\"";
}

std::string paint(std::string_view name, const std::optional<Rgba>& c) {
    if (!c) return attr(name, "none");
    std::string out = attr(name, "rgb(" + std::to_string(c->r) + "," + std::to_string(c->g) + "," +
                                     std::to_string(c->b) + ")");
    if (c->a != 255) out += attr(std::string(name) + "-opacity", num(float(c->a) / 255.0f));
    return out;
}

std::string stroke(const std::optional<Stroke>& s) {
    if (!s) return attr("stroke", "none");
    return paint("stroke", s->color) + attr("stroke-width", num(s->width));
}

std::string points(const std::vector<Point>& pts) {
    std::string out;
    for (const Point& p : pts) out += num(p.x) + "," + num(p.y) + " ";
    return out;
}

std::string escaped(std::string_view text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Angles from 12 o'clock, clockwise, as the primitives measure them.
Point on_circle(float cx, float cy, float r, float a) { return {cx + r * std::sin(a), cy - r * std::cos(a)}; }

std::string element(const Prim::Rect& p) {
    return "<rect" + attr("x", num(p.x)) + attr("y", num(p.y)) + attr("width", num(p.w)) + attr("height", num(p.h)) +
           attr("rx", num(p.radius)) + paint("fill", p.fill) + stroke(p.stroke) + "/>";
}

std::string element(const Prim::Polyline& p) {
    return "<polyline" + attr("points", points(p.points)) + attr("fill", "none") + paint("stroke", p.color) +
           attr("stroke-width", num(p.width)) + (p.dashed ? attr("stroke-dasharray", "4 3") : "") + "/>";
}

std::string element(const Prim::Polygon& p) {
    return "<polygon" + attr("points", points(p.points)) + paint("fill", p.fill) + stroke(p.stroke) + "/>";
}

std::string element(const Prim::Wedge& p) {
    const float sweep = p.end - p.start;
    const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / (2 * std::numbers::pi_v<float>) *
                                                             ARC_STEPS)));
    std::vector<Point> outline;
    const auto angle = [&](int i) { return p.start + sweep * float(i) / float(steps); };
    for (int i = 0; i <= steps; ++i) outline.push_back(on_circle(p.cx, p.cy, p.r, angle(i)));
    for (int i = steps; i >= 0; --i) {
        outline.push_back(on_circle(p.cx, p.cy, p.inner, angle(i)));
        if (p.inner == 0) break;
    }
    return "<polygon" + attr("points", points(outline)) + paint("fill", p.fill) + stroke(p.stroke) + "/>";
}

std::string element(const Prim::Circle& p) {
    return "<circle" + attr("cx", num(p.cx)) + attr("cy", num(p.cy)) + attr("r", num(p.r)) + paint("fill", p.fill) +
           stroke(p.stroke) + "/>";
}

std::string element(const Prim::Text& p) {
    static constexpr std::string_view ANCHORS[] = {"start", "middle", "end"};
    static constexpr std::string_view BASELINES[] = {"hanging", "central", "text-after-edge"};
    std::string out = "<text" + attr("x", num(p.x)) + attr("y", num(p.y)) + attr("font-size", num(p.size)) +
                      attr("font-family", "sans-serif") + paint("fill", p.color) +
                      attr("text-anchor", std::string(ANCHORS[std::min<int>(p.halign, 2)])) +
                      attr("dominant-baseline", std::string(BASELINES[std::min<int>(p.valign, 2)]));
    if (p.bold) out += attr("font-weight", "bold");
    if (p.angle != 0) {
        out += attr("transform", "rotate(" + num(p.angle * 180 / std::numbers::pi_v<float>) + " " + num(p.x) + " " +
                                     num(p.y) + ")");
    }
    return out + ">" + escaped(p.text) + "</text>";
}

}  // namespace

std::string to_svg(const std::vector<Prim>& list, float W, float H) {
    std::string out = "<svg xmlns=\"http://www.w3.org/2000/svg\"" + attr("width", num(W)) + attr("height", num(H)) +
                      attr("viewBox", "0 0 " + num(W) + " " + num(H)) + ">\n";
    for (const Prim& p : list) out += std::visit([](const auto& v) { return element(v); }, p) + "\n";
    return out + "</svg>\n";
}
