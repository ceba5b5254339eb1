#pragma once

#include <optional>
#include <span>
#include <vector>

#include "orlith_chart/prim.h"
#include "orlith_model/features/sparkline.h"

namespace orlith_chart::sparkline {

// Negative columns and losses.
inline constexpr Rgba NEGATIVE_COLOR{0xD6, 0x4F, 0x45, 255};

// One in-cell sparkline on a W × H canvas, finalized; empty for a canvas under 1 or over
// 1e6, or without a defined value. Only the first 100,000 values count.
std::vector<Prim> render_sparkline(orlith_model::features::SparklineKind kind,
                                   std::span<const std::optional<double>> values, Rgba color, bool markers, float W,
                                   float H);

}  // namespace orlith_chart::sparkline
