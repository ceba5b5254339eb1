#include "render/column_picks.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orlith_chart::render {
namespace {

// The first k in (g, b) whose column lies past g's, else b: galloping, then bisecting.
std::size_t column_end(std::size_t g, std::size_t b, const Mapping& m) {
    const float column = std::floor(m.x(static_cast<double>(g + 1)));
    const auto same = [&](std::size_t k) { return std::floor(m.x(static_cast<double>(k + 1))) == column; };
    std::size_t in = g;  // known to be in the column
    std::size_t out = b;  // known to be past it, or the end
    for (std::size_t step = 1; in + step < b; step *= 2) {
        if (!same(in + step)) {
            out = in + step;
            break;
        }
        in += step;
    }
    while (out - in > 1) {
        const std::size_t mid = in + (out - in) / 2;
        (same(mid) ? in : out) = mid;
    }
    return out;
}

// The earliest k in [g, e) whose value maps to `target`, the y of the column's extreme value. A value
// on the far side of one already seen to miss cannot hit (`beyond` says which side is near), so few are
// mapped.
template <typename Beyond>
std::size_t first_at(const std::optional<double>* v, std::size_t g, std::size_t e, float target, const Mapping& m,
                     Beyond beyond) {
    std::optional<double> miss;  // the value nearest the target seen to map elsewhere
    for (std::size_t k = g; k < e; ++k) {
        const double value = *v[k];
        if (miss && !beyond(value, *miss)) continue;
        if (m.y(value) == target) return k;
        miss = value;
    }
    return e - 1;  // not reached: the extreme value itself maps to the target
}

}  // namespace

std::optional<std::vector<Point>> column_picks(std::span<const std::optional<double>> values, std::size_t a,
                                               std::size_t b, Mapping m) {
    const std::optional<double>* v = values.data();
    std::vector<Point> kept;
    for (std::size_t g = a; g < b;) {
        const std::size_t e = column_end(g, b, m);
        double low = *v[g];
        double high = low;
        bool finite = true;
        for (std::size_t k = g; k < e; ++k) {
            const double value = *v[k];
            finite &= std::isfinite(value);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        if (!finite) return std::nullopt;
        // The lowest point on the canvas holds the largest value, the highest the smallest.
        const std::size_t top = first_at(v, g, e, m.y(high), m, [](double x, double miss) { return x > miss; });
        const std::size_t bottom = first_at(v, g, e, m.y(low), m, [](double x, double miss) { return x < miss; });
        std::array<std::size_t, 4> picks = {g, top, bottom, e - 1};
        std::sort(picks.begin(), picks.end());
        const auto last = std::unique(picks.begin(), picks.end());
        for (auto it = picks.begin(); it != last; ++it) {
            kept.push_back(Point{m.x(static_cast<double>(*it + 1)), m.y(*v[*it])});
        }
        g = e;
    }
    return kept;
}

}  // namespace orlith_chart::render
