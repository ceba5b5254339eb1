#pragma once

#include <type_traits>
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

}  // namespace orlith_chart::testing
