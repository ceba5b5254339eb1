#pragma once

#include <cstdint>
#include <string>

#include "orlith_core/addr.h"
#include "orlith_model/style/color.h"

namespace orlith_model::features {

enum class SparklineKind : std::uint8_t { Line, Column, WinLoss };

// A small chart drawn inside one cell.
struct Sparkline {
    orlith_core::addr::CellRef cell;
    std::string source;  // a reference in formula syntax, evaluated at `cell`
    SparklineKind kind = SparklineKind::Line;
    style::Color color;
    bool markers = false;

    bool operator==(const Sparkline&) const = default;
};

}  // namespace orlith_model::features
