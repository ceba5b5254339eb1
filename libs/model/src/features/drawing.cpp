/*
 * Names shapes and decodes what an ink shape stores as text and colour: its points come from a
 * list of number pairs, its pen width from the fill.
 */
#include "orlith_model/features/drawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "features/names.h"

namespace orlith_model::features {

namespace {

// The whole piece must be one finite number; from_chars skips no leading space, so " 2" fails.
bool read_ink_number(std::string_view text, float& out) {
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, out);
    return error == std::errc() && stop == end && std::isfinite(out);
}

}  // namespace

std::string_view name(ShapeKind kind) noexcept { return name_at(SHAPE_KIND_NAMES, static_cast<std::size_t>(kind)); }

// Points are "x,y" pairs split by semicolons. A malformed pair is dropped and the rest kept:
// "1,2;bad;3,4" gives (1,2) and (3,4).
std::vector<std::pair<float, float>> ink_points(std::string_view text) {
    std::vector<std::pair<float, float>> points;
    points.reserve(static_cast<std::size_t>(std::ranges::count(text, ';')) + 1);
    for (;;) {
        const std::size_t end = text.find(';');
        const std::string_view piece = text.substr(0, end);
        const std::size_t comma = piece.find(',');
        float x = 0;
        float y = 0;
        if (comma != std::string_view::npos && read_ink_number(piece.substr(0, comma), x) &&
            read_ink_number(piece.substr(comma + 1), y))
            points.emplace_back(x, y);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return points;
}

float ink_pen_width(const Shape& ink) {
    if (ink.fill.kind() != style::Color::Kind::Rgb) return 2;
    // The width is the red byte, at least 1: 0x050000 gives 5.
    return static_cast<float>(std::max<std::uint32_t>((ink.fill.rgb() >> 16) & 0xFF, 1));
}

}  // namespace orlith_model::features
