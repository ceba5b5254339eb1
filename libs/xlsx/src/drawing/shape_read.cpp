/*
 * Turns one DrawingML shape element into a model Shape. read_shape first offers the element to the
 * ink reader, and when that declines it settles the kind, which must come first because
 * read_geometry chooses between custom paths and a preset by it. Fill, outline and text then go
 * into the same Shape, with lengths turned from file units into points. Fill and outline colours
 * are stored with their modifiers apart, while text colours are resolved through the theme at
 * once. One run's format and one alignment stand for the whole text.
 */
#include "shape_read.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "orlith_xlsx/drawing/dml_color.h"
#include "orlith_xlsx/drawing/ink.h"
#include "orlith_xlsx/preserved.h"
#include "orlith_xlsx/xml/el_write.h"

namespace orlith_xlsx::drawing {
namespace {

using orlith_model::features::PathStep;
using orlith_model::features::PathVerb;
using orlith_model::features::Shape;
using orlith_model::features::ShapePath;
using orlith_model::features::ShapeFormat;
using orlith_model::features::ShapeKind;
using orlith_model::features::ShapeTextAlign;
using orlith_model::features::ShapeTextAnchor;
using orlith_model::style::Color;
using orlith_model::style::Theme;

// Resolves the colour through the theme straight away, so the result no longer follows a theme
// change. It serves the text colour and text outline; shape fills and lines go through read_fill
// instead.
std::optional<Color> fill_of(const xml::El* parent, const Theme& theme) {
    if (parent == nullptr) return std::nullopt;
    const xml::El* fill = parent->child("solidFill");
    return fill == nullptr ? std::nullopt : dml_color(*fill, theme);
}

// The solid fill's base colour and its modifiers; Auto with none when there is no solid fill.
void read_fill(const xml::El* parent, Color& color, std::vector<orlith_model::style::ColorMod>& mods) {
    const xml::El* fill = parent == nullptr ? nullptr : parent->child("solidFill");
    auto read = fill == nullptr ? std::nullopt : dml_color_with_mods(*fill);
    // Both outputs stay as the caller passed them, so the result without a readable solid fill
    // rests on the Shape being freshly made.
    if (!read) return;
    color = read->color;
    mods = std::move(read->mods);
}

struct PathElement {
    std::string_view name;
    PathVerb verb;
    std::size_t values;  // how many numbers the step needs
};

// Each point counts as two values, so the three points of cubicBezTo make 6. The four of arcTo are
// attributes instead of points, and read_path fills them by a separate branch. Children of a path
// that are not in this table are skipped.
constexpr PathElement PATH_ELEMENTS[] = {
    {"moveTo", PathVerb::MoveTo, 2},     {"lnTo", PathVerb::LineTo, 2}, {"cubicBezTo", PathVerb::CubicTo, 6},
    {"quadBezTo", PathVerb::QuadTo, 4}, {"arcTo", PathVerb::ArcTo, 4}, {"close", PathVerb::Close, 0},
};

bool has_arrow_end(const xml::El* ln) noexcept {
    if (ln == nullptr) return false;
    // The headEnd is looked at where there is no tailEnd element; an end without a type, or of
    // type none, is no arrow.
    const xml::El* end = ln->child("tailEnd");
    if (end == nullptr) end = ln->child("headEnd");
    if (end == nullptr) return false;
    const auto type = end->attr("type");
    return type && *type != "none";
}

// The presets a kind stands for, as the writer names them.
bool known_preset(std::string_view name) noexcept {
    // kind_of has no case of its own for a name outside this list, so read_geometry keeps such a
    // preset by name or it would be lost.
    constexpr std::string_view KNOWN[] = {"rect",     "roundRect",          "ellipse",   "triangle",
                                          "line",     "straightConnector1", "rightArrow"};
    return std::ranges::find(KNOWN, name) != std::end(KNOWN);
}

// The tests run from strongest to weakest: the text box flag wins over any geometry, then a custom
// geometry, then the preset's name. The flag is looked up under nvSpPr, so a connector, whose
// properties sit under another name, goes on to the geometry tests.
ShapeKind kind_of(const xml::El& element, const xml::El& sp_pr, const xml::El* ln) noexcept {
    if (const xml::El* flags = element.path({"nvSpPr", "cNvSpPr"})) {
        if (flags->attr_bool("txBox") == true) return ShapeKind::TextBox;
    }
    // A custGeom counts when there is no prstGeom beside it. read_geometry relies on this:
    // Freeform means that the custGeom child exists.
    if (sp_pr.child("prstGeom") == nullptr && sp_pr.child("custGeom") != nullptr) return ShapeKind::Freeform;
    const xml::El* geom = sp_pr.child("prstGeom");
    const std::string_view name = geom == nullptr ? "rect" : geom->attr("prst").value_or("rect");
    // The same preset gives two kinds: a line whose tailEnd has type triangle is an Arrow, and one
    // without ends is a Line.
    if (name == "line" || name == "straightConnector1") return has_arrow_end(ln) ? ShapeKind::Arrow : ShapeKind::Line;
    if (name == "rightArrow") return ShapeKind::Arrow;
    if (name == "ellipse") return ShapeKind::Ellipse;
    if (name == "triangle") return ShapeKind::Triangle;
    if (name == "roundRect") return ShapeKind::RoundedRectangle;
    // Names without a case land here too: a hexagon becomes a Rectangle, and its real name
    // survives in shape.preset.
    return ShapeKind::Rectangle;
}

// Paragraphs joined by line feeds; only the runs' text counts.
std::string body_text(const xml::El& body) {
    std::string text;
    bool first = true;
    // The line feed goes before every paragraph but the first, so empty paragraphs still count:
    // "A", an empty one and "B" give "A\n\nB", which append_text splits into three paragraphs
    // again.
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
    // The search goes on past runs and paragraphs without run properties, so an empty first
    // paragraph does not hide the format of the text below it.
    for (const xml::El& p : body.kids("p")) {
        for (const xml::El& r : p.kids("r")) {
            if (const xml::El* format = r.child("rPr")) return format;
        }
    }
    return nullptr;
}

void read_run_format(const xml::El& rpr, const Theme& theme, ShapeFormat& format) {
    // The size is in hundredths of a point: 1100 gives 11. The bounds are the same as in
    // run_attributes, so a clamped size is written back unchanged.
    if (const auto size = rpr.attr_f64("sz")) format.font_size = static_cast<float>(std::clamp(*size / 100.0, 1.0, 4000.0));
    format.bold = rpr.attr_bool("b") == true;
    format.italic = rpr.attr_bool("i") == true;
    if (const xml::El* latin = rpr.child("latin")) {
        const std::string_view face = latin->attr("typeface").value_or("");
        // A typeface that starts with a plus sign refers to a theme font, such as +mn-lt, and is
        // no font name; the font then stays unset.
        if (!face.empty() && face.front() != '+') format.font = std::string(face);
    }
    format.text_color = fill_of(&rpr, theme);
    if (const xml::El* ln = rpr.child("ln")) {
        // A text outline is kept when it has a solid colour that can be read. Its width is in EMU,
        // 12700 to the point, so 9525 gives 0.75, which is also the width taken when none is
        // stated.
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
            // Values other than b and ctr count as top. A missing attribute leaves the anchor
            // unset, which the writer treats differently from an explicit top.
            format.anchor = *anchor == "b"     ? ShapeTextAnchor::Bottom
                            : *anchor == "ctr" ? ShapeTextAnchor::Middle
                                               : ShapeTextAnchor::Top;
        }
    }
    if (const xml::El* ppr = body.path({"p", "pPr"})) {
        if (const auto algn = ppr->attr("algn")) {
            // Values other than r and ctr, justified text among them, become left; without the
            // attribute the alignment stays unset and none is written.
            format.align = *algn == "r" ? ShapeTextAlign::Right : *algn == "ctr" ? ShapeTextAlign::Center : ShapeTextAlign::Left;
        }
    }
    if (const xml::El* rpr = first_run_format(body)) read_run_format(*rpr, theme, format);
}

// One path's steps; a point named by a guide rather than a number leaves the path out.
std::optional<ShapePath> read_path(const xml::El& path) {
    ShapePath out;
    out.w = static_cast<double>(path.attr_i64("w").value_or(0));
    out.h = static_cast<double>(path.attr_i64("h").value_or(0));
    // Fill modes other than none, such as lighten, are reduced to filled. A path that says nothing
    // is both filled and stroked.
    out.fill = path.attr("fill").value_or("norm") != "none";
    out.stroke = path.attr_bool("stroke").value_or(true);
    for (const xml::El& step : path.children) {
        const auto verb = std::ranges::find(PATH_ELEMENTS, step.name, &PathElement::name);
        if (verb == std::end(PATH_ELEMENTS)) continue;
        PathStep read{verb->verb, {}};
        std::size_t at = 0;
        if (verb->verb == PathVerb::ArcTo) {
            // The order of these names fixes the slots 0 to 3 that append_custom_geometry reads
            // back, so both must change together.
            for (const std::string_view name : {"wR", "hR", "stAng", "swAng"}) {
                const auto value = step.attr_i64(name);
                if (!value) return std::nullopt;
                read.values[at++] = static_cast<double>(*value);
            }
        }
        for (const xml::El& pt : step.kids("pt")) {
            // Stops before a pair that would run past the fixed array; surplus points are ignored.
            if (at + 2 > read.values.size()) break;
            const auto x = pt.attr_i64("x"), y = pt.attr_i64("y");
            if (!x || !y) return std::nullopt;
            read.values[at++] = static_cast<double>(*x);
            read.values[at++] = static_cast<double>(*y);
        }
        // A step with too few numbers rejects the whole path: a cubicBezTo with two points reaches
        // 4 of its 6 values. The other paths of the geometry are still read.
        if (at < verb->values) return std::nullopt;
        out.steps.push_back(read);
    }
    return out;
}

// A preset's name and its adjust values; a guide without a name or formula is passed over.
orlith_model::features::ShapePreset read_preset(const xml::El& preset) {
    orlith_model::features::ShapePreset out{std::string(preset.attr("prst").value_or("rect")), {}};
    if (const xml::El* adjust = preset.child("avLst")) {
        for (const xml::El& guide : adjust->kids("gd")) {
            const auto name = guide.attr("name"), formula = guide.attr("fmla");
            if (name && formula) out.adjustments.emplace_back(*name, *formula);
        }
    }
    return out;
}

// A custom geometry's paths, with the element kept whole for what they do not say; a
// preset wherever the kind does not say all of it.
void read_geometry(const xml::El& sp_pr, Shape& shape) {
    if (shape.kind == ShapeKind::Freeform) {
        const xml::El& geom = *sp_pr.child("custGeom");
        if (const xml::El* list = geom.child("pathLst")) {
            for (const xml::El& path : list->kids("path")) {
                if (auto read = read_path(path)) shape.paths.push_back(std::move(*read));
            }
        }
        // The snapshot of the paths must be taken after the loop above. append_shape compares it
        // with shape.paths and writes the kept text while the two are equal, so a path that
        // read_path rejected still survives in the text until the paths are edited.
        shape.kept_geometry = std::make_shared<const orlith_model::preserved::KeptGeometry>(
            orlith_model::preserved::KeptGeometry{xml::element_text(geom, "a:"), shape.paths});
        return;
    }
    const xml::El* preset = sp_pr.child("prstGeom");
    if (preset == nullptr) return;
    auto read = read_preset(*preset);
    // Adjust values force the preset to be kept even for a known name: a roundRect with its own
    // corner radius is stored, a plain one is left to the kind.
    if (!known_preset(read.name) || !read.adjustments.empty()) shape.preset = std::move(read);
}

// The outline's width, dash, cap, compound type and join, so that a hairline, a dotted or
// a double line is written back as read.
void read_outline(const xml::El& ln, ShapeFormat& format) {
    // The upper bound is 1584 points in EMU, the limit outline_attributes applies too. The finite
    // test is needed because clamp lets NaN through.
    if (const auto w = ln.attr_f64("w"); w && std::isfinite(*w)) format.line_width = static_cast<float>(std::clamp(*w, 0.0, 20116800.0) / 12700.0);
    if (const xml::El* dash = ln.child("prstDash")) format.line_dash = std::string(dash->attr("val").value_or(""));
    format.line_cap = std::string(ln.attr("cap").value_or(""));
    format.line_compound = std::string(ln.attr("cmpd").value_or(""));
    for (const xml::El& join : ln.children) {
        if (join.name != "round" && join.name != "bevel" && join.name != "miter") continue;
        format.line_join = join.name;
        const auto limit = join.name == "miter" ? join.attr_i64("lim") : std::nullopt;
        // A limit that is negative or does not fit 32 bits is dropped, while the miter join itself
        // is kept.
        if (limit && *limit >= 0 && *limit <= std::numeric_limits<std::int32_t>::max())
            format.line_miter_limit = static_cast<std::int32_t>(*limit);
        // The first join element wins, as an outline has one join.
        break;
    }
}

}  // namespace

Shape read_shape(const xml::El& element, const orlith_model::features::Anchor& anchor, const Theme& theme) {
    if (auto stroke = ink::read(element, anchor)) return std::move(*stroke);
    const xml::El& sp_pr = *element.child("spPr");
    const xml::El* ln = sp_pr.child("ln");
    Shape shape;
    shape.anchor = anchor;
    shape.kind = kind_of(element, sp_pr, ln);
    read_geometry(sp_pr, shape);
    read_fill(&sp_pr, shape.fill, shape.fill_mods);
    read_fill(ln, shape.line, shape.line_mods);
    // An explicit noFill is recorded apart from the colour, because an outline that is merely
    // absent or colourless means the default line, not none.
    shape.format.no_line = ln != nullptr && ln->child("noFill") != nullptr;
    if (ln != nullptr) read_outline(*ln, shape.format);
    if (const xml::El* body = element.child("txBody")) read_text(*body, theme, shape);
    return shape;
}

}  // namespace orlith_xlsx::drawing
