/*
 * Turns two ranges of cells and the optional arguments into an evenly spaced series ready for
 * fitting. prepare() pairs the cells into points, sorts them by time, finds the axis from the
 * distinct times, and gathers the points that round to the same step into one slot. Slots left
 * empty are then interpolated or set to zero, and the season is detected on that finished series
 * unless the caller chose it. The order matters, because grouping relies on sorted points and axis
 * detection on ascending distinct times.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "orlith_functions/ets/series.h"
#include "orlith_functions/util.h"

namespace orlith_functions::ets {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

// A time whose value cell is blank keeps an empty value: it still shapes the axis but adds nothing
// to its step's group.
struct Point {
    double time = 0;
    std::optional<double> value;
};

// The IEEE total order's key for a double, as a signed integer.
std::int64_t signed_total_key(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    // Negative doubles grow in magnitude as their bits grow, so flipping all but the sign bit
    // reverses their order. -0.0 becomes -1 and lands just below 0.0, whose key is 0.
    return bits < 0 ? bits ^ INT64_MAX : bits;
}

// An argument left blank in the call counts as not given, but a blank reached through a reference
// counts as given.
bool given(std::span<const Arg> args, std::size_t pos) {
    return pos < args.size() && (!args[pos].value.is_empty() || args[pos].from_ref);
}

// A given option truncated toward zero; `fallback` when not given.
ErrorOr<double> option(std::span<const Arg> args, std::size_t pos, double fallback) {
    if (!given(args, pos)) return fallback;
    const ErrorOr<double> x = util::num(args, pos);
    if (!x) return x;
    if (!std::isfinite(x.value())) return CellError::Num;
    return std::trunc(x.value());
}

// A step's value from the values of its points; none leaves the step missing.
std::optional<double> aggregate(std::vector<double>& v, Aggregation rule) {
    // Counting comes before the empty test, so a step whose points all have blank values gets 0
    // and counts as filled.
    if (rule == Aggregation::Count || rule == Aggregation::CountA) return static_cast<double>(v.size());
    if (v.empty()) return std::nullopt;
    switch (rule) {
    case Aggregation::Max: return *std::max_element(v.begin(), v.end());
    case Aggregation::Min: return *std::min_element(v.begin(), v.end());
    case Aggregation::Median: {
        // Sorting by the total order key stays well defined for every double, NaN included. The
        // caller's vector is reordered in place. For 1, 3, 5, 9 the middle index is 2 and the
        // median is (5 + 3) / 2 = 4.
        std::stable_sort(v.begin(), v.end(), [](double a, double b) { return signed_total_key(a) < signed_total_key(b); });
        const std::size_t h = v.size() / 2;
        return v.size() % 2 ? v[h] : (v[h] + v[h - 1]) / 2;
    }
    default: break;
    }
    double sum = 0;
    for (const double x : v) sum += x;
    return rule == Aggregation::Sum ? sum : sum / static_cast<double>(v.size());
}

// Classifies the pairs of cells into points, or the first bad pair's error.
ErrorOr<std::vector<Point>> points(const std::vector<Value>& values, const std::vector<Value>& times) {
    std::vector<Point> out;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        const Value& t = times[i];
        if (t.is_error()) return t.as_error();
        const bool time_ok = t.is_number() && std::isfinite(t.as_number());
        if (v.is_number() && time_ok) {
            // Pairs blank on both sides are skipped, so ranges may run past the data; a value
            // without a usable time is an error.
            out.push_back({t.as_number(), v.as_number()});
        } else if (v.is_empty() && t.is_empty()) {
            continue;
        } else if (v.is_empty() && time_ok) {
            out.push_back({t.as_number(), std::nullopt});
        } else if (v.is_error()) {
            return v.as_error();
        } else {
            return CellError::Value;
        }
    }
    return out;
}

}  // namespace

ErrorOr<Options> options(std::span<const Arg> args, bool with_seasonality, std::size_t seasonality_pos,
                         std::size_t completion_pos, std::size_t aggregation_pos) {
    Options out;
    if (with_seasonality) {
        const ErrorOr<double> s = option(args, seasonality_pos, 1);
        if (!s) return s.error();
        const double x = s.value();
        // An argument of 1, also the fallback, is stored as -1 and asks prepare() to detect the
        // season. 0 means no season, and 2 up to MAX_SEASON is taken as the season length.
        if (x == 1) out.seasonality = -1;
        else if (x == 0 || (x >= 2 && x <= static_cast<double>(MAX_SEASON))) out.seasonality = static_cast<std::int64_t>(x);
        else return CellError::Num;
    }
    const ErrorOr<double> c = option(args, completion_pos, 1);
    if (!c) return c.error();
    if (c.value() != 0 && c.value() != 1) return CellError::Num;
    out.complete = c.value() == 1;
    const ErrorOr<double> a = option(args, aggregation_pos, 0);
    if (!a) return a.error();
    const double rule = a.value();
    if (!(rule >= 0 && rule <= 7)) return CellError::Num;
    // Codes 0 and 1 both mean the average. The others are cast after subtracting one, so code 2
    // becomes enumerator 1 and code 7 becomes 6; the order of the enumerators must keep to this.
    out.aggregation = rule <= 1 ? Aggregation::Average : static_cast<Aggregation>(static_cast<int>(rule) - 1);
    return out;
}

// Fills gaps on a straight line between known neighbours and extends the first and last known
// values outwards. Missing, 2, missing, missing, 8, missing becomes 2, 2, 4, 6, 8, 8. With no
// known slot the result is all zeros.
std::vector<double> interpolate(std::span<const std::optional<double>> slots) {
    std::vector<double> out(slots.size(), 0.0);
    std::optional<std::size_t> previous;
    for (std::size_t j = 0; j < slots.size(); ++j) {
        if (!slots[j]) continue;
        const double c = *slots[j];
        out[j] = c;
        if (!previous) {
            for (std::size_t i = 0; i < j; ++i) out[i] = c;
        } else {
            const std::size_t b = *previous;
            const double cb = out[b];
            const double span = static_cast<double>(j - b);
            for (std::size_t i = b + 1; i < j; ++i) out[i] = cb + static_cast<double>(i - b) * (c - cb) / span;
        }
        previous = j;
    }
    if (previous) {
        for (std::size_t i = *previous + 1; i < slots.size(); ++i) out[i] = out[*previous];
    }
    return out;
}

ErrorOr<Prepared> prepare(std::span<const Arg> args, Ctx& ctx, std::size_t values_pos, std::size_t timeline_pos,
                          const Options& options) {
    const DateSystem system = ctx.date_system();
    if (values_pos >= args.size() || timeline_pos >= args.size()) return CellError::Value;
    const util::ArrayArg values = util::as_array(args[values_pos].value);
    const util::ArrayArg times = util::as_array(args[timeline_pos].value);
    if (values->data.size() != times->data.size()) return CellError::NA;
    if (values->data.size() > MAX_POINTS) return CellError::Num;

    ErrorOr<std::vector<Point>> found = points(values->data, times->data);
    if (!found) return found.error();
    std::vector<Point> pts = std::move(found).value();
    if (pts.size() < 2) return CellError::Num;
    // Times are finite by now, so the key gives a plain ascending order, and points with identical
    // times keep their cell order.
    std::stable_sort(pts.begin(), pts.end(),
                     [](const Point& a, const Point& b) { return signed_total_key(a.time) < signed_total_key(b.time); });

    std::vector<double> distinct;
    for (const Point& p : pts) {
        if (distinct.empty() || distinct.back() != p.time) distinct.push_back(p.time);
    }
    if (distinct.size() < 2) return CellError::Num;
    const ErrorOr<Axis> axis = detect_axis(distinct, system);
    if (!axis) return axis.error();

    const std::optional<double> end = axis.value().position(distinct.back());
    // The last point's step fixes the length: times 1, 2, 4 have step 1, so last is 3 and there
    // are 4 slots with slot 2 empty. The bound keeps a few widely spread times from demanding a
    // huge allocation.
    const double last = end ? std::round(*end) : -1;
    if (!(last >= 1 && last < static_cast<double>(MAX_POINTS))) return CellError::Num;
    const auto n = static_cast<std::size_t>(last) + 1;

    std::vector<std::optional<double>> slots(n);
    std::vector<double> group;
    std::size_t filled = 0;
    for (std::size_t i = 0; i < pts.size();) {
        const std::optional<double> at = axis.value().position(pts[i].time);
        const double step = at ? std::round(*at) : -1;
        if (!(step >= 0 && step < static_cast<double>(n))) return CellError::Num;
        group.clear();
        std::size_t j = i;
        // Points of one step are adjacent after the sort, so one forward scan collects them. The
        // first pass always accepts point i itself, so j moves past i and the outer loop ends.
        for (; j < pts.size(); ++j) {
            const std::optional<double> here = axis.value().position(pts[j].time);
            if (!here) return CellError::Num;
            if (std::round(*here) != step) break;
            if (pts[j].value) group.push_back(*pts[j].value);
        }
        auto& slot = slots[static_cast<std::size_t>(step)];
        slot = aggregate(group, options.aggregation);
        if (slot) ++filled;
        i = j;
    }
    const double steps = static_cast<double>(n);
    // At most 30 percent of the steps may be missing: of 10 steps, 7 filled are enough and 6 are
    // not.
    if (filled == 0 || steps * 0.3 < steps - static_cast<double>(filled)) return CellError::Num;

    Prepared out;
    if (options.complete) {
        out.values = interpolate(slots);
    } else {
        out.values.reserve(n);
        for (const auto& s : slots) out.values.push_back(s.value_or(0.0));
    }
    out.axis = axis.value();
    // A monthly axis has no fixed step, so the mean spacing in days is reported: 1 January, 1
    // February and 1 March 2023 span 59 days over 2 steps, giving 29.5.
    out.step = out.axis.kind == Axis::Kind::Numeric ? out.axis.step : (distinct.back() - distinct.front()) / last;
    if (options.seasonality < 0) out.season = detect_season(out.values);
    else out.season = static_cast<std::size_t>(options.seasonality);
    return out;
}

}  // namespace orlith_functions::ets
