/*
 * Draws a sparkline into a list of primitives for one cell. render_sparkline checks the canvas,
 * prepares the values in drawing order, finds their lowest and highest, and passes them to line or
 * bars, which scale them into the frame inside the margin. PointMarks tells both which points have
 * a colour of their own. look_of runs beforehand and turns the settings kept from the file into
 * the Look that steers all of this.
 */
#include "orlith_chart/sparkline.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace orlith_chart::sparkline {
namespace {

using orlith_model::features::SparklineKind;

constexpr std::size_t MAX_VALUES = 100'000;
constexpr float MAX_CANVAS = 1'000'000;
// Keeps the difference of two values finite: 1e300 minus -1e300 is 2e300, well within a double,
// whereas two values near its limit would overflow to infinity.
constexpr double MAX_MAGNITUDE = 1e300;
constexpr std::size_t THIN_ABOVE = 4000;
constexpr std::size_t THIN_TARGET = 2000;
constexpr std::size_t MARKER_TARGET = 500;

// The cell's drawing area inside its margin.
struct Frame {
    // The margin p is both the left and the top offset. The y axis grows downwards, so bottom() is
    // the largest y of the area.
    float p = 0, iw = 0, ih = 0;
    float bottom() const { return p + ih; }
};

// The first 100,000 entries, read in place; a defined value is finite and within ±1e300.
struct Values {
    // A view, not a copy: the vector from drawn_values must outlive it.
    std::span<const std::optional<double>> v;
    double lo = 0, hi = 0;

    std::size_t size() const { return v.size(); }
    std::optional<double> operator[](std::size_t i) const {
        // A non-finite entry reads as empty, so the code after this never meets NaN or infinity.
        if (!v[i] || !std::isfinite(*v[i])) return std::nullopt;
        return std::clamp(*v[i], -MAX_MAGNITUDE, MAX_MAGNITUDE);
    }
};

std::optional<Values> bounded(std::span<const std::optional<double>> in) {
    Values out{in};
    bool any = false;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const auto v = out[i];
        if (!v) continue;
        // The first defined value sets both bounds; starting from the initial zeros would pull 0
        // into the range of values such as 5 to 9.
        out.lo = any ? std::min(out.lo, *v) : *v;
        out.hi = any ? std::max(out.hi, *v) : *v;
        any = true;
    }
    // None means there is nothing to draw. Callers of line and bars can therefore rely on at least
    // one defined value, and so on a size above zero.
    if (!any) return std::nullopt;
    return out;
}

// The first 100,000 values as drawn: empty ones as zero where the look says so, right to
// left reversed.
std::vector<std::optional<double>> drawn_values(std::span<const std::optional<double>> in, const Look& look) {
    std::vector<std::optional<double>> out(in.begin(), in.begin() + std::ptrdiff_t(std::min(in.size(), MAX_VALUES)));
    if (look.empty == Empty::Zero) {
        for (auto& v : out)
            if (!v) v = 0.0;
    }
    if (look.right_to_left) std::reverse(out.begin(), out.end());
    return out;
}

// The colour the look gives point i of its own: first, last, highest, lowest, then negative.
class PointMarks {
public:
    // Negative points are coloured only where `negative` gives a colour.
    PointMarks(const Values& vals, const Look& look, std::optional<Rgba> negative)
        : look_(look), negative_(negative), lo_(vals.lo), hi_(vals.hi) {
        for (std::size_t i = 0; i < vals.size(); ++i) {
            if (!vals[i]) continue;
            if (!first_) first_ = i;
            last_ = i;
        }
    }
    std::optional<Rgba> of(const Values& vals, std::size_t i) const {
        // Call this for defined points only; the value is read without a check.
        const double v = *vals[i];
        if (look_.first && i == first_) return look_.first;
        if (look_.last && i == last_) return look_.last;
        if (look_.high && v == hi_) return look_.high;
        if (look_.low && v == lo_) return look_.low;
        if (negative_ && v < 0) return negative_;
        return std::nullopt;
    }

private:
    // Held by reference, so the look must outlive this object.
    const Look& look_;
    std::optional<Rgba> negative_;
    double lo_, hi_;
    std::optional<std::size_t> first_, last_;
};

void zero_line(std::vector<Prim>& list, const Frame& f, const Look& look, float y, bool in_range) {
    if (!look.axis || !in_range) return;
    list.emplace_back(Prim::Polyline{{{f.p, y}, {f.p + f.iw, y}}, *look.axis, 1, false});
}

void line(std::vector<Prim>& list, const Values& vals, const Frame& f, Rgba color, bool markers, float H,
          const Look& look) {
    const std::size_t n = vals.size();
    // A manual minimum above the highest value would turn the span negative, so hi is raised to at
    // least lo.
    const double lo = look.min.value_or(vals.lo), hi = std::max(look.max.value_or(vals.hi), lo);
    const double span = hi - lo;
    const auto y_of = [&](double v) {
        // A flat series has no span and runs at mid height. The clamp keeps values outside a
        // manual range on the frame's edge.
        const float frac = span > 0 ? static_cast<float>(std::clamp((v - lo) / span, 0.0, 1.0)) : 0.5f;
        return f.bottom() - frac * f.ih;
    };
    const auto at = [&](std::size_t i) {
        // The position comes from the index among all values, empty ones included, so a gap keeps
        // its width. With five values, index 2 sits at 0.5. A single value is centred, which also
        // avoids dividing by zero.
        const float t = n == 1 ? 0.5f : static_cast<float>(static_cast<double>(i) / static_cast<double>(n - 1));
        return Point{f.p + t * f.iw, y_of(*vals[i])};
    };
    // A run ends at an empty value, unless the look spans them.
    for (std::size_t i = 0; i < n;) {
        if (!vals[i]) {
            ++i;
            continue;
        }
        std::vector<std::size_t> run;
        for (; i < n && (vals[i] || look.empty == Empty::Span); ++i)
            if (vals[i]) run.push_back(i);
        if (run.size() >= 2) {
            // A run of 5000 values gets stride 5000 / 2000 + 1 = 3, so 1667 points are drawn. Runs
            // of up to 4000 are drawn in full.
            const std::size_t stride = run.size() > THIN_ABOVE ? run.size() / THIN_TARGET + 1 : 1;
            Prim::Polyline pl;
            pl.points.reserve(run.size() / stride + 1);
            for (std::size_t k = 0; k < run.size(); k += stride) pl.points.push_back(at(run[k]));
            pl.color = color;
            pl.width = look.line_width;
            list.emplace_back(std::move(pl));
        }
    }
    // Because y_of clamps, a zero outside the range would be drawn on the frame's edge as if it
    // were there; the range test prevents that.
    zero_line(list, f, look, y_of(0), lo <= 0 && 0 <= hi);
    const float r = std::clamp(0.08f * H, 1.0f, 3.0f);
    const PointMarks marks(vals, look, look.marks_negative ? look.negative : std::nullopt);
    // 2000 values give a stride of 4, so every fourth index may get a plain marker. Below 1000
    // values the stride is 1.
    const std::size_t stride = std::max<std::size_t>(n / MARKER_TARGET, 1);
    for (std::size_t i = 0; i < n; ++i) {
        if (!vals[i]) continue;
        // A point the look colours is marked whether or not every point is.
        const auto own = marks.of(vals, i);
        // A lone value has no line to show it, so it gets a marker even when markers are off.
        if (!own && ((!markers && n != 1) || i % stride != 0)) continue;
        const Point c = at(i);
        list.emplace_back(Prim::Circle{std::nullopt, c.x, c.y, r, own.value_or(look.markers.value_or(color))});
    }
}

void bars(std::vector<Prim>& list, const Values& vals, const Frame& f, Rgba color, bool win_loss, const Look& look) {
    const std::size_t n = vals.size();
    const float slot = f.iw / static_cast<float>(n);
    // Bars fill 80% of their slot, but never less than a quarter unit, so dense charts stay
    // visible.
    const float bw = std::max(0.8f * slot, 0.25f);
    // The range is widened to include zero unless the look sets its limits. Values from -2 to 6
    // give a range of 8, with the base line a quarter of the way up. Win/loss uses -1 to 1, which
    // puts the base at mid height.
    const double bottom = win_loss ? -1 : look.min.value_or(std::min(vals.lo, 0.0));
    const double top = win_loss ? 1 : std::max(look.max.value_or(std::max(vals.hi, 0.0)), bottom);
    const double range = top - bottom;
    const auto y = [&](double u) {
        return range > 0 ? f.bottom() - static_cast<float>(std::clamp((u - bottom) / range, 0.0, 1.0)) * f.ih
                         : f.bottom();
    };
    // With a manual minimum of 5, zero clamps to the bottom edge and the bars stand on it.
    const float base = y(0);
    const PointMarks marks(vals, look, look.negative);
    for (std::size_t i = 0; i < n; ++i) {
        if (!vals[i]) continue;
        double u = *vals[i];
        if (win_loss) {
            // A zero is neither a win nor a loss and leaves its slot empty.
            if (u == 0) continue;
            u = u < 0 ? -1 : 1;
        }
        const float yu = y(u);
        Prim::Rect r;
        r.x = f.p + static_cast<float>(i) * slot + (slot - bw) / 2;
        // The rectangle starts at its upper edge: the value for a positive bar, the base line for
        // a negative one, which then hangs below it.
        r.y = std::min(yu, base);
        r.w = bw;
        // The minimum height keeps a column of value zero visible.
        r.h = std::max(std::abs(yu - base), 0.5f);
        // Looks at the original value, not the ±1 of a win/loss bar, so the highest and lowest
        // points are still found.
        r.fill = marks.of(vals, i).value_or(color);
        list.emplace_back(r);
    }
    zero_line(list, f, look, base, bottom <= 0 && 0 <= top);
}

// A kept setting's text, or none.
std::optional<std::string_view> kept_setting(const orlith_model::features::SparklineGroupKept& kept, std::string_view name) {
    for (const auto& [key, value] : kept.attrs)
        if (key == name) return value;
    return std::nullopt;
}

bool kept_flag(const orlith_model::features::SparklineGroupKept& kept, std::string_view name) {
    const auto value = kept_setting(kept, name);
    // An absent setting equals neither text, so it reads as false.
    return value == "1" || value == "true";
}

std::optional<double> kept_number(const orlith_model::features::SparklineGroupKept& kept, std::string_view name) {
    const auto text = kept_setting(kept, name);
    double value = 0;
    // from_chars also accepts "inf" and "nan", hence the separate test for a finite value.
    if (!text || std::from_chars(text->data(), text->data() + text->size(), value).ec != std::errc() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

}  // namespace

Look look_of(const orlith_model::features::SparklineGroupKept& kept,
             const std::function<std::optional<Rgba>(const orlith_model::style::Color&)>& resolve) {
    Look look;
    if (kept.empty()) return look;
    const auto colour = [&](std::string_view name, bool shown) -> std::optional<Rgba> {
        if (!shown) return std::nullopt;
        for (const auto& [key, value] : kept.colors)
            if (key == name) return resolve(value);
        return std::nullopt;
    };
    if (const auto weight = kept_number(kept, "lineWeight"); weight && *weight > 0)
        look.line_width = static_cast<float>(std::min(*weight, 100.0));
    // A manual limit counts only where its axis type is custom. Otherwise the limit stays unset
    // and the drawing code takes it from the data.
    if (kept_setting(kept, "minAxisType") == "custom") look.min = kept_number(kept, "manualMin");
    if (kept_setting(kept, "maxAxisType") == "custom") look.max = kept_number(kept, "manualMax");
    look.right_to_left = kept_flag(kept, "rightToLeft");
    const auto empty = kept_setting(kept, "displayEmptyCellsAs");
    // A missing or unknown setting means zero.
    look.empty = empty == "gap" ? Empty::Gap : empty == "span" ? Empty::Span : Empty::Zero;
    look.axis = colour("colorAxis", kept_flag(kept, "displayXAxis"));
    look.marks_negative = kept_flag(kept, "negative");
    look.negative = colour("colorNegative", look.marks_negative);
    // Fetched without a flag, since whether plain markers are drawn is decided by the markers
    // argument of render_sparkline.
    look.markers = colour("colorMarkers", true);
    look.first = colour("colorFirst", kept_flag(kept, "first"));
    look.last = colour("colorLast", kept_flag(kept, "last"));
    look.high = colour("colorHigh", kept_flag(kept, "high"));
    look.low = colour("colorLow", kept_flag(kept, "low"));
    return look;
}

std::vector<Prim> render_sparkline(SparklineKind kind, std::span<const std::optional<double>> values, Rgba color,
                                   bool markers, float W, float H, const Look& look) {
    const auto usable = [](float v) { return std::isfinite(v) && v >= 1 && v <= MAX_CANVAS; };
    if (!usable(W) || !usable(H)) return {};
    // Blanks are filled and the order reversed before the bounds are taken, so zeros put in for
    // blanks count towards the lowest and highest value.
    const auto drawn = drawn_values(values, look);
    const auto vals = bounded(drawn);
    if (!vals) return {};
    Frame f;
    // A height of 15 gives a margin of 1.5. On a very narrow canvas the margins could exceed the
    // width, so the inner size is kept at 0.5 or more.
    f.p = std::clamp(0.1f * H, 0.5f, 2.0f);
    f.iw = std::max(W - 2 * f.p, 0.5f);
    f.ih = std::max(H - 2 * f.p, 0.5f);
    std::vector<Prim> list;
    switch (kind) {
        case SparklineKind::Line: line(list, *vals, f, color, markers, H, look); break;
        case SparklineKind::Column: bars(list, *vals, f, color, false, look); break;
        case SparklineKind::WinLoss: bars(list, *vals, f, color, true, look); break;
    }
    finalize(list, W, H);
    return list;
}

}  // namespace orlith_chart::sparkline
