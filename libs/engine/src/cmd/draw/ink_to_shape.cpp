/*
 * Turns a freehand ink stroke on the active sheet into a line, rectangle, triangle or ellipse.
 * ink_to_shape picks the stroke through ink_index inside an edit transaction, recognise classifies
 * its points against the box they were drawn in, and the same Shape is then changed in place,
 * keeping its id and anchor.
 */
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_engine/cmd/draw.h"
#include "orlith_engine/cmd/edit_txn.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::draw {
namespace {

using nlohmann::json;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

using Points = std::vector<std::pair<float, float>>;

float distance(std::pair<float, float> a, std::pair<float, float> b) {
    const float dx = a.first - b.first;
    const float dy = a.second - b.second;
    return std::sqrt(dx * dx + dy * dy);
}

// The first Ink shape with the id, or with none the last Ink shape.
std::optional<std::size_t> ink_index(const std::vector<Shape>& shapes, std::optional<std::uint32_t> id) {
    const auto is_ink = [](const Shape& s) { return s.kind == ShapeKind::Ink; };
    // An id that belongs to another kind of shape, or to none, yields nothing; there is no
    // fallback to the last stroke.
    if (id) {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            if (shapes[i].id == *id) return is_ink(shapes[i]) ? std::optional<std::size_t>(i) : std::nullopt;
        return std::nullopt;
    }
    // The test decrements after comparing, so the unsigned index ends at 0 without wrapping and an
    // empty list never enters the body.
    for (std::size_t i = shapes.size(); i-- > 0;)
        if (is_ink(shapes[i])) return i;
    return std::nullopt;
}

}  // namespace

// Everything in float, as the stroke's points are.
ShapeKind recognise(const Points& points, float width, float height) {
    if (points.empty()) return ShapeKind::Line;
    const float w = std::max(width, 1.0f);
    const float h = std::max(height, 1.0f);
    // A stroke counts as closed when its ends are nearer than a quarter of the longer side: in a
    // 100 by 60 box a gap of 25 or more makes a line. The negated form also sends a NaN distance
    // to Line.
    if (!(distance(points.front(), points.back()) < 0.25f * std::max(w, h))) return ShapeKind::Line;

    // Scales with the shorter side, 9 for a 100 by 60 box, and never drops below 1.2, so that flat
    // strokes can still hit a corner.
    const float tolerance = 0.15f * std::max(8.0f, std::min(w, h));
    const auto hit = [&](float x, float y) {
        return std::ranges::any_of(points, [&](const auto& p) { return distance(p, {x, y}) < tolerance; });
    };
    const bool bottom_left = hit(0, h);
    const bool bottom_right = hit(w, h);
    const int corners = int{hit(0, 0)} + int{hit(w, 0)} + int{bottom_left} + int{bottom_right};
    // Three corners are enough, which forgives one rounded or missed corner. This comes before the
    // triangle test, because a rectangle's outline can also touch the top middle and both bottom
    // corners.
    if (corners >= 3) return ShapeKind::Rectangle;
    if (hit(w / 2, 0) && bottom_left && bottom_right) return ShapeKind::Triangle;
    return ShapeKind::Ellipse;
}

CommandResult ink_to_shape(Session& session, const json& params) {
    const auto id = u32_param(params, "id");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto sheet_index = static_cast<std::size_t>((*doc)->wb->active_sheet);
    if ((*doc)->wb->sheet(sheet_index) == nullptr) return EngineError(EngineError::NoWorkbook{});
    return edit_txn(session, [&](Ctx& ctx) -> CommandResult {
        auto sheet = ctx.sheet_mut(sheet_index);
        if (!sheet) return sheet.error();
        const auto index = ink_index((*sheet)->shapes, id);
        if (!index) return bad("draw.inkToShape", "no ink stroke to convert");
        Shape& shape = (*sheet)->shapes[*index];
        // The points are read from the text, so this must come before the text is cleared.
        shape.kind = recognise(orlith_model::features::ink_points(shape.text), shape.anchor.width, shape.anchor.height);
        shape.text.clear();
        // An ink shape keeps its line width in the fill's red channel, so the fill has to be
        // replaced once the shape is no longer ink.
        shape.fill = shape.kind == ShapeKind::Line ? shape.line : Color::Auto();
        return json{{"kind", orlith_model::features::name(shape.kind)}};
    });
}

}  // namespace orlith_engine::cmd::draw
