#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_chart/render.h"

namespace orlith_chart::testing {

template <typename T>
std::vector<const T*> all(const std::vector<Prim>& list) {
    std::vector<const T*> out;
    for (const Prim& p : list) {
        if (const auto* t = std::get_if<T>(&p)) out.push_back(t);
    }
    return out;
}

template <typename T>
std::vector<const T*> all(const std::vector<Prim>& list, Rgba color) {
    std::vector<const T*> out;
    for (const T* p : all<T>(list)) {
        if constexpr (std::is_same_v<T, Prim::Polyline> || std::is_same_v<T, Prim::Text>) {
            if (p->color == color) out.push_back(p);
        } else {
            if (p->fill == color) out.push_back(p);
        }
    }
    return out;
}

// The plot rectangle of a frame drawn with gridlines: its first and last gridlines are
// the plot's low and high edges.
inline render::Box plot_of(const std::vector<Prim>& list, bool horizontal = false) {
    const auto grid = all<Prim::Polyline>(list, render::GRID_COLOR);
    if (grid.empty()) return {};
    const Point a = grid.front()->points.front();
    const Point b = grid.back()->points.back();
    if (horizontal) return {a.x, a.y, b.x - a.x, b.y - a.y};
    return {a.x, b.y, b.x - a.x, a.y - b.y};
}

// The value scale of a vertical frame, read from its lowest and highest tick labels (the
// right-aligned texts left of the plot); (0, 0) when there are none.
inline std::pair<double, double> tick_span(const std::vector<Prim>& list, const render::Box& plot) {
    std::vector<double> ticks;
    for (const auto* t : all<Prim::Text>(list)) {
        if (t->halign == 2 && t->x < plot.x) ticks.push_back(std::stod(t->text));
    }
    if (ticks.empty()) return {0, 0};
    return {*std::min_element(ticks.begin(), ticks.end()), *std::max_element(ticks.begin(), ticks.end())};
}

}  // namespace orlith_chart::testing
