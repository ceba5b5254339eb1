#include "orlith_chart/sparkline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orlith_chart::sparkline {
namespace {

using orlith_model::features::SparklineKind;

constexpr std::size_t MAX_VALUES = 100'000;
constexpr float MAX_CANVAS = 1'000'000;
constexpr double MAX_MAGNITUDE = 1e300;
constexpr std::size_t THIN_ABOVE = 4000;
constexpr std::size_t THIN_TARGET = 2000;
constexpr std::size_t MARKER_TARGET = 500;
constexpr float LINE_WIDTH = 1.25f;

// The cell's drawing area inside its margin.
struct Frame {
    float p = 0, iw = 0, ih = 0;
    float bottom() const { return p + ih; }
};

// The first 100,000 entries, read in place; a defined value is finite and within ±1e300.
struct Values {
    std::span<const std::optional<double>> v;
    double lo = 0, hi = 0;

    std::size_t size() const { return v.size(); }
    std::optional<double> operator[](std::size_t i) const {
        if (!v[i] || !std::isfinite(*v[i])) return std::nullopt;
        return std::clamp(*v[i], -MAX_MAGNITUDE, MAX_MAGNITUDE);
    }
};

std::optional<Values> bounded(std::span<const std::optional<double>> in) {
    Values out{in.first(std::min(in.size(), MAX_VALUES))};
    bool any = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto v = out[i];
        if (!v) continue;
        out.lo = any ? std::min(out.lo, *v) : *v;
        out.hi = any ? std::max(out.hi, *v) : *v;
        any = true;
    }
    if (!any) return std::nullopt;
    return out;
}

void line(std::vector<Prim>& list, const Values& vals, const Frame& f, Rgba color, bool markers, float H) {
    const std::size_t n = vals.size();
    const double span = vals.hi - vals.lo;
    const auto at = [&](std::size_t i) {
        const float t = n == 1 ? 0.5f : static_cast<float>(static_cast<double>(i) / static_cast<double>(n - 1));
        const float frac = span > 0 ? static_cast<float>((*vals[i] - vals.lo) / span) : 0.5f;
        return Point{f.p + t * f.iw, f.bottom() - frac * f.ih};
    };
    for (std::size_t i = 0; i < n;) {
        if (!vals[i]) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && vals[end]) ++end;
        const std::size_t points = end - i;
        if (points >= 2) {
            const std::size_t stride = points > THIN_ABOVE ? points / THIN_TARGET + 1 : 1;
            Prim::Polyline pl;
            pl.points.reserve(points / stride + 1);
            for (std::size_t k = i; k < end; k += stride) pl.points.push_back(at(k));
            pl.color = color;
            pl.width = LINE_WIDTH;
            list.emplace_back(std::move(pl));
        }
        i = end;
    }
    if (!markers && n != 1) return;
    const float r = std::clamp(0.08f * H, 1.0f, 3.0f);
    const std::size_t stride = std::max<std::size_t>(n / MARKER_TARGET, 1);
    for (std::size_t i = 0; i < n; i += stride) {
        if (!vals[i]) continue;
        const Point c = at(i);
        list.emplace_back(Prim::Circle{std::nullopt, c.x, c.y, r, color});
    }
}

void bars(std::vector<Prim>& list, const Values& vals, const Frame& f, Rgba color, bool win_loss) {
    const std::size_t n = vals.size();
    const float slot = f.iw / static_cast<float>(n);
    const float bw = std::max(0.8f * slot, 0.25f);
    const double bottom = win_loss ? -1 : std::min(vals.lo, 0.0);
    const double top = win_loss ? 1 : std::max(vals.hi, 0.0);
    const double range = top - bottom;
    const auto y = [&](double u) {
        return range > 0 ? f.bottom() - static_cast<float>((u - bottom) / range) * f.ih : f.bottom();
    };
    const float base = y(0);
    for (std::size_t i = 0; i < n; ++i) {
        if (!vals[i]) continue;
        double u = *vals[i];
        if (win_loss) {
            if (u == 0) continue;
            u = u < 0 ? -1 : 1;
        }
        const float yu = y(u);
        Prim::Rect r;
        r.x = f.p + static_cast<float>(i) * slot + (slot - bw) / 2;
        r.y = std::min(yu, base);
        r.w = bw;
        r.h = std::max(std::abs(yu - base), 0.5f);
        r.fill = u < 0 ? NEGATIVE_COLOR : color;
        list.emplace_back(r);
    }
}

}  // namespace

std::vector<Prim> render_sparkline(SparklineKind kind, std::span<const std::optional<double>> values, Rgba color,
                                   bool markers, float W, float H) {
    const auto usable = [](float v) { return std::isfinite(v) && v >= 1 && v <= MAX_CANVAS; };
    if (!usable(W) || !usable(H)) return {};
    const auto vals = bounded(values);
    if (!vals) return {};
    Frame f;
    f.p = std::clamp(0.1f * H, 0.5f, 2.0f);
    f.iw = std::max(W - 2 * f.p, 0.5f);
    f.ih = std::max(H - 2 * f.p, 0.5f);
    std::vector<Prim> list;
    switch (kind) {
        case SparklineKind::Line: line(list, *vals, f, color, markers, H); break;
        case SparklineKind::Column: bars(list, *vals, f, color, false); break;
        case SparklineKind::WinLoss: bars(list, *vals, f, color, true); break;
    }
    finalize(list, W, H);
    return list;
}

}  // namespace orlith_chart::sparkline
