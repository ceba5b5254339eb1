#include "shape_read.h"

#include <algorithm>
#include <cmath>

#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/drawing/ink.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::features::Shape;
using orlith_model::features::ShapeFormat;
using orlith_model::features::ShapeKind;
using orlith_model::features::ShapeTextAlign;
using orlith_model::features::ShapeTextAnchor;
using orlith_model::style::Color;
using orlith_model::style::Theme;

std::optional<Color> fill_of(const xml::El* parent, const Theme& theme) noexcept {
    if (parent == nullptr) return std::nullopt;
    const xml::El* fill = parent->child("solidFill");
    return fill == nullptr ? std::nullopt : dml_color(*fill, theme);
}

bool has_arrow_end(const xml::El* ln) noexcept {
    if (ln == nullptr) return false;
    const xml::El* end = ln->child("tailEnd");
    if (end == nullptr) end = ln->child("headEnd");
    if (end == nullptr) return false;
    const auto type = end->attr("type");
    return type && *type != "none";
}

ShapeKind kind_of(const xml::El& element, const xml::El& sp_pr, const xml::El* ln) noexcept {
    if (const xml::El* flags = element.path({"nvSpPr", "cNvSpPr"})) {
        if (flags->attr_bool("txBox") == true) return ShapeKind::TextBox;
    }
    const xml::El* geom = sp_pr.child("prstGeom");
    const std::string_view name = geom == nullptr ? "rect" : geom->attr("prst").value_or("rect");
    if (name == "line" || name == "straightConnector1") return has_arrow_end(ln) ? ShapeKind::Arrow : ShapeKind::Line;
    if (name == "rightArrow") return ShapeKind::Arrow;
    if (name == "ellipse") return ShapeKind::Ellipse;
    if (name == "triangle") return ShapeKind::Triangle;
    if (name == "roundRect") return ShapeKind::RoundedRectangle;
    return ShapeKind::Rectangle;
}

// Paragraphs joined by line feeds; only the runs' text counts.
std::string body_text(const xml::El& body) {
    std::string text;
    bool first = true;
    for (const xml::El& p : body.kids("p")) {
        if (!first) text += '\n';
        first = false;
        for (const xml::El& r : p.kids("r")) {
            if (const xml::El* t = r.child("t")) text += t->text;
        }
    }
    return text;
}

// The first run properties of a run that has children, in a paragraph that has children.
const xml::El* first_run_format(const xml::El& body) noexcept {
    for (const xml::El& p : body.kids("p")) {
        for (const xml::El& r : p.kids("r")) {
            if (const xml::El* format = r.child("rPr")) return format;
        }
    }
    return nullptr;
}

void read_run_format(const xml::El& rpr, const Theme& theme, ShapeFormat& format) {
    if (const auto size = rpr.attr_f64("sz")) format.font_size = static_cast<float>(std::clamp(*size / 100.0, 1.0, 4000.0));
    format.bold = rpr.attr_bool("b") == true;
    format.italic = rpr.attr_bool("i") == true;
    if (const xml::El* latin = rpr.child("latin")) {
        const std::string_view face = latin->attr("typeface").value_or("");
        if (!face.empty() && face.front() != '+') format.font = std::string(face);
    }
    format.text_color = fill_of(&rpr, theme);
    if (const xml::El* ln = rpr.child("ln")) {
        if (const auto color = fill_of(ln, theme)) {
            const auto w = ln->attr_f64("w");
            const double width = w ? std::clamp(*w / 12700.0, 0.0, 100.0) : 0.75;
            format.text_outline = std::make_pair(*color, static_cast<float>(width));
        }
    }
}

void read_text(const xml::El& body, const Theme& theme, Shape& shape) {
    shape.text = body_text(body);
    ShapeFormat& format = shape.format;
    if (const xml::El* props = body.child("bodyPr")) {
        if (const auto anchor = props->attr("anchor")) {
            format.anchor = *anchor == "b"     ? ShapeTextAnchor::Bottom
                            : *anchor == "ctr" ? ShapeTextAnchor::Middle
                                               : ShapeTextAnchor::Top;
        }
    }
    if (const xml::El* ppr = body.path({"p", "pPr"})) {
        if (const auto algn = ppr->attr("algn")) {
            format.align = *algn == "r" ? ShapeTextAlign::Right : *algn == "ctr" ? ShapeTextAlign::Center : ShapeTextAlign::Left;
        }
    }
    if (const xml::El* rpr = first_run_format(body)) read_run_format(*rpr, theme, format);
}

}  // namespace

Shape read_shape(const xml::El& element, const orlith_model::features::Anchor& anchor, const Theme& theme) {
    if (auto stroke = ink::read(element, anchor)) return std::move(*stroke);
    const xml::El& sp_pr = *element.child("spPr");
    const xml::El* ln = sp_pr.child("ln");
    Shape shape;
    shape.anchor = anchor;
    shape.kind = kind_of(element, sp_pr, ln);
    shape.fill = fill_of(&sp_pr, theme).value_or(Color::Auto());
    shape.line = fill_of(ln, theme).value_or(Color::Auto());
    shape.format.no_line = ln != nullptr && ln->child("noFill") != nullptr;
    if (const xml::El* body = element.child("txBody")) read_text(*body, theme, shape);
    return shape;
}

}  // namespace orlith_xlsx::drawing
