#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/style/color.h"

namespace orlith_model::features {

enum class SparklineKind : std::uint8_t { Line, Column, WinLoss };

// The settings a file gave a sparkline's group that nothing here draws, kept for
// the next save. Sparklines read from one group hold equal copies.
struct SparklineGroupKept {
    std::uint32_t group = 0;  // the group's number in its sheet as read, from 1
    std::vector<std::pair<std::string, std::string>> attrs;  // name and text, in file order
    std::vector<std::pair<std::string, style::Color>> colors;  // element name and colour
    std::string dates;  // the date axis's cells, a reference in formula syntax

    bool empty() const { return group == 0 && attrs.empty() && colors.empty() && dates.empty(); }
    bool operator==(const SparklineGroupKept&) const = default;
};

// A small chart drawn inside one cell.
struct Sparkline {
    orlith_core::addr::CellRef cell;
    std::string source;  // a reference in formula syntax, evaluated at `cell`
    SparklineKind kind = SparklineKind::Line;
    style::Color color;
    bool markers = false;
    SparklineGroupKept kept{};

    bool operator==(const Sparkline&) const = default;
};

}  // namespace orlith_model::features
