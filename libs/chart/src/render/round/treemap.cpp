#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "orlith_chart/fills.h"
#include "orlith_chart/unframed.h"

namespace orlith_chart::render {
namespace {

constexpr std::size_t MAX_TILES = 5'000;
constexpr double FLOOR = 0.000001;
constexpr float MIN_LABEL_W = 24;
constexpr float MIN_LABEL_H = 14.400001f;
constexpr float MIN_VALUE_H = 28.800001f;
constexpr float VALUE_LINE = 12.599999f;

// The items of a row being built: its sum and extremes, so each step is O(1).
struct Row {
    std::size_t first = 0, end = 0;
    double sum = 0, amax = 0, amin = 0;

    bool empty() const { return first == end; }
};

double worst(double sum, double amax, double amin, double side) {
    if (!(side > 0) || !(sum > 0)) return std::numeric_limits<double>::infinity();
    const double s2 = sum * sum;
    const double side2 = side * side;
    return std::max(s2 / (side2 * amin), side2 * amax / s2);
}

// The free part of the area, in double so long rows do not drift.
struct Free {
    double x, y, w, h;
};

void place(const Row& row, std::span<const Item> items, std::span<const double> areas, Free& f, std::vector<Bx>& out) {
    if (!(row.sum > 0)) return;
    if (f.w >= f.h) {
        const double c = row.sum / std::max(f.h, FLOOR);
        double y = f.y;
        for (std::size_t k = row.first; k < row.end; ++k) {
            const double h = areas[k] / std::max(c, FLOOR);
            out.push_back(
                {Box{static_cast<float>(f.x), static_cast<float>(y), static_cast<float>(c), static_cast<float>(h)},
                 items[k].index});
            y += h;
        }
        f.x += c;
        f.w = std::max(f.w - c, 0.0);
    } else {
        const double t = row.sum / std::max(f.w, FLOOR);
        double x = f.x;
        for (std::size_t k = row.first; k < row.end; ++k) {
            const double w = areas[k] / std::max(t, FLOOR);
            out.push_back(
                {Box{static_cast<float>(x), static_cast<float>(f.y), static_cast<float>(w), static_cast<float>(t)},
                 items[k].index});
            x += w;
        }
        f.y += t;
        f.h = std::max(f.h - t, 0.0);
    }
}

}  // namespace

std::vector<Bx> squarify(std::span<const Item> items, Box area) {
    std::vector<Bx> out;
    double total = 0;
    for (const Item& it : items) total += it.value;
    const double whole = static_cast<double>(area.w) * static_cast<double>(area.h);
    if (!(whole > 0) || !(total > 0)) return out;
    std::vector<double> areas;
    areas.reserve(items.size());
    for (const Item& it : items) areas.push_back(it.value * whole / total);
    out.reserve(items.size());

    Free f{area.x, area.y, area.w, area.h};
    Row row;
    for (std::size_t k = 0; k < items.size();) {
        const double a = areas[k];
        if (row.empty()) {
            row = {k, k + 1, a, a, a};
            ++k;
            continue;
        }
        const double side = std::isnan(f.h) ? f.w : std::min(f.w, f.h);
        const double with = worst(row.sum + a, std::max(row.amax, a), std::min(row.amin, a), side);
        if (with <= worst(row.sum, row.amax, row.amin, side)) {
            row.end = ++k;
            row.sum += a;
            row.amax = std::max(row.amax, a);
            row.amin = std::min(row.amin, a);
        } else {
            place(row, items, areas, f, out);
            row = Row{k, k};
        }
    }
    if (!row.empty()) place(row, items, areas, f, out);
    return out;
}

void treemap(Ctx& ctx, const orlith_model::features::Chart& chart, const ChartData& data, Box area) {
    const SeriesData& s = data.series.front();
    std::vector<Item> items;
    for (std::size_t i = 0; i < std::min(s.values.size(), MAX_TILES); ++i) {
        if (s.values[i] && *s.values[i] > 0) items.push_back({i, *s.values[i]});
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.value > b.value; });
    const axis::Fmt fmt = axis::Fmt::make(s.number_format);
    for (const Bx& bx : squarify(items, area)) {
        const Box& b = bx.box;
        const Rgba fill = position_color(data, bx.index);
        Prim::Rect r;
        r.stroke = Stroke{Rgba{255, 255, 255, 255}, 1.5f};
        r.x = b.x;
        r.y = b.y;
        r.w = b.w;
        r.h = b.h;
        r.fill = fill;
        ctx.prims.emplace_back(r);
        if (!(b.w > MIN_LABEL_W && b.h > MIN_LABEL_H)) continue;
        const Rgba color = contrast_text(fill);
        ctx.text(ctx.fit(cat_label(data, bx.index), LABEL_SIZE, b.w - 8), color, 0, 0, b.x + 4, b.y + 4, LABEL_SIZE);
        if (b.h > MIN_VALUE_H && chart.data_labels) {
            ctx.text(ctx.fit(fmt.format(*s.values[bx.index], std::nullopt), LABEL_SIZE, b.w - 8), color, 0, 0, b.x + 4,
                     b.y + 4 + VALUE_LINE, LABEL_SIZE);
        }
    }
}

}  // namespace orlith_chart::render
