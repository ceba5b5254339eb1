#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_chart/data.h"
#include "orlith_chart/render.h"
#include "orlith_model/features/chart.h"

// Column, bar, line and area plots, and combos of them, on category slots.
namespace orlith_chart::render {

// How a series of a kind is stacked and drawn.
enum class Fam : std::uint8_t { Bar, StackedBar, PercentBar, Line, StackedLine, Area, StackedArea };

Fam fam_of(orlith_model::features::ChartKind kind);

// Where a series' value at one position starts and ends on its axis.
struct Span {
    double base = 0;
    double top = 0;
};

struct SeriesPoints {
    Fam fam = Fam::Bar;
    bool secondary = false;
    std::vector<std::optional<Span>> points;  // one per category position
};

// The lowest and highest point end of one side's series (line families give tops only);
// 0 … 0 without points.
std::pair<double, double> value_range(std::span<const SeriesPoints> series, bool secondary);

// Draws the plot into `area`: categories up the vertical axis when `horizontal`.
void cartesian(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area,
               bool horizontal);

}  // namespace orlith_chart::render
