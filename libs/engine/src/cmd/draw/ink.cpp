#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/draw.h"
#include "orlith_engine/cmd/insert.h"
#include "orlith_engine/cmd/params.h"
#include "orlith_engine/cmd/sheet.h"
#include "orlith_engine/session.h"

namespace orlith_engine::cmd::draw {
namespace {

using nlohmann::json;
using orlith_core::num::saturating_float;
using orlith_model::features::AnchorMode;
using orlith_model::features::Shape;
using orlith_model::features::ShapeKind;
using orlith_model::style::Color;

constexpr std::string_view STROKE = "draw.stroke";
constexpr std::string_view DEFAULT_COLOR = "#1F5FC9";
constexpr std::uint32_t DEFAULT_RGB = 0x1F5FC9;
constexpr double DEFAULT_WIDTH = 2.0;
constexpr float MIN_WIDTH = 0.5f;
constexpr float MAX_WIDTH = 40.0f;

struct Point {
    double x = 0;
    double y = 0;
};

// Elements whose first two items are finite numbers, up to the limit; the rest are skipped.
std::vector<Point> points_of(const json& params) {
    std::vector<Point> points;
    const json* list = param_value(params, "points");
    if (!list || !list->is_array()) return points;
    points.reserve(std::min(list->size(), MAX_STROKE_POINTS));
    for (const json& item : *list) {
        if (points.size() == MAX_STROKE_POINTS) break;
        if (!item.is_array() || item.size() < 2 || !item[0].is_number() || !item[1].is_number()) continue;
        const Point p{item[0].get<double>(), item[1].get<double>()};
        if (std::isfinite(p.x) && std::isfinite(p.y)) points.push_back(p);
    }
    return points;
}

// "color" when it is text, else the pen's colour, else the default blue.
Color line_color(const Session& session, const json& params) {
    std::string_view text = DEFAULT_COLOR;
    if (const auto given = str_param(params, "color"))
        text = *given;
    else if (!session.ink_color.empty())
        text = session.ink_color;
    return Color::from_hex(text).value_or(Color::Rgb(DEFAULT_RGB));
}

// The width in whole points, 1 to 40, kept in the fill's red channel.
Color width_fill(const Session& session, const json& params) {
    double width = session.ink_width > 0 ? session.ink_width : DEFAULT_WIDTH;
    if (const auto given = f64_param(params, "width")) width = *given;
    const float clamped = std::clamp(saturating_float(width), MIN_WIDTH, MAX_WIDTH);
    return Color::Rgb(static_cast<std::uint32_t>(std::round(clamped)) << 16);
}

void append_offset(std::string& out, double value) {
    // A finite double written in fixed notation needs at most 309 digits before the point.
    std::array<char, 400> buffer{};
    const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                       std::chars_format::fixed, 1);
    out.append(buffer.data(), written.ptr);
}

std::string point_text(const std::vector<Point>& points, double left, double top) {
    std::string text;
    text.reserve(points.size() * 16);
    for (const Point& p : points) {
        if (!text.empty()) text += ';';
        append_offset(text, p.x - left);
        text += ',';
        append_offset(text, p.y - top);
    }
    return text;
}

}  // namespace

CommandResult stroke(Session& session, const json& params) {
    const std::vector<Point> points = points_of(params);
    if (points.size() < 2) return bad(STROKE, "a stroke needs at least two points");
    const auto doc = session.doc();
    if (!doc) return doc.error();
    const auto sheet_index = static_cast<std::size_t>((*doc)->wb->active_sheet);
    const orlith_model::sheet::Sheet* sheet = (*doc)->wb->sheet(sheet_index);
    if (sheet == nullptr) return EngineError(EngineError::NoWorkbook{});

    Point low = points.front();
    Point high = points.front();
    for (const Point& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    // The box starts on the sheet; points left of or above it keep negative offsets.
    const double left = std::max(low.x, 0.0);
    const double top = std::max(low.y, 0.0);

    Shape shape;
    shape.id = (*doc)->wb->next_object_id();
    shape.kind = ShapeKind::Ink;
    cmd::sheet::place_anchor(*sheet, shape.anchor, left, top);
    // Finite points can still span more than a float holds; a non-finite length would not save.
    shape.anchor.set_width(saturating_float(std::max(high.x - left, 1.0)));
    shape.anchor.set_height(saturating_float(std::max(high.y - top, 1.0)));
    shape.anchor.mode = AnchorMode::Absolute;
    shape.line = line_color(session, params);
    shape.fill = width_fill(session, params);
    shape.text = point_text(points, left, top);
    return insert::add_shape(session, sheet_index, std::move(shape));
}

}  // namespace orlith_engine::cmd::draw
