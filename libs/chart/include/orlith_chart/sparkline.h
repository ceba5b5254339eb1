#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "orlith_chart/prim.h"
#include "orlith_model/features/sparkline.h"

namespace orlith_chart::sparkline {

// Negative columns and losses.
inline constexpr Rgba NEGATIVE_COLOR{0xD6, 0x4F, 0x45, 255};
// A line's width where its group gives none, in canvas units.
inline constexpr float LINE_WIDTH = 1.25f;

enum class Empty : std::uint8_t { Gap, Zero, Span };

// How a sparkline is drawn beyond its kind, colour and markers: the program's own
// sparklines take the defaults, a group read from a file its settings (`look_of`).
struct Look {
    float line_width = LINE_WIDTH;
    std::optional<double> min, max;  // the value axis's ends when set by hand
    bool right_to_left = false;
    Empty empty = Empty::Gap;            // how an empty cell draws
    std::optional<Rgba> axis;            // a line at zero, when zero is in range
    std::optional<Rgba> negative = NEGATIVE_COLOR;  // negative bars; none: as the others
    bool marks_negative = false;                    // a line marks its negative points too
    std::optional<Rgba> markers;         // every marker of a line; none: the series colour
    std::optional<Rgba> first, last, high, low;  // those points, marked on a line
};

// A group's kept settings as a look, its colours resolved by `resolve` (none for an
// automatic one); a sparkline made here keeps none and gets the defaults.
Look look_of(const orlith_model::features::SparklineGroupKept& kept,
             const std::function<std::optional<Rgba>(const orlith_model::style::Color&)>& resolve);

// One in-cell sparkline on a W × H canvas, finalized; empty for a canvas under 1 or over
// 1e6, or without a defined value. Only the first 100,000 values count.
std::vector<Prim> render_sparkline(orlith_model::features::SparklineKind kind,
                                   std::span<const std::optional<double>> values, Rgba color, bool markers, float W,
                                   float H, const Look& look = {});

}  // namespace orlith_chart::sparkline
