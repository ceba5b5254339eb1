/*
 * Solves for a rate at which a function becomes 0, and reads paired lists of values and dates.
 * solve_rate runs Newton's iteration from the guess and then from fixed starts; if they all fail,
 * it looks for a sign change between neighbouring grid points and halves that interval.
 * dated_flows is separate from the solver and yields the flows in input order.
 */
#include <algorithm>
#include <cmath>
#include <optional>

#include "orlith_functions/financial.h"
#include "orlith_functions/util.h"

namespace orlith_functions::financial {

using orlith_core::value::CellError;
using orlith_core::value::Value;

namespace {

// The order matters: where a function has several roots, the first start that converges decides
// which one is returned.
constexpr double STARTS[] = {0.0 /* the guess */, 0.1, 0.01, 0.5, -0.5, 1, 0.001, 5, -0.9, 10};
// Starts just above -1, because 1 + r has to stay positive for powers and logarithms.
constexpr double GRID[] = {-0.999999, -0.99, -0.9, -0.5, -0.2, 0, 0.05, 0.1, 0.2, 0.5, 1, 2, 5, 10, 100, 1000};
constexpr int NEWTON_STEPS = 200;
constexpr int RATE_HALVINGS = 200;

// Newton's iteration from one start: the root, or none when the start is abandoned.
std::optional<double> newton(const RateFn& f, double r, double bound) {
    for (int step = 0; step < NEWTON_STEPS; ++step) {
        const double y = f(r);
        if (!std::isfinite(y)) return std::nullopt;
        // The difference step grows with the rate: 1e-7 at a rate of 0.1, and 1e-9 at 0, where the
        // floor of 0.001 keeps it from vanishing.
        const double h = std::max(std::fabs(r), 0.001) * 1e-6;
        const double slope = (f(r + h) - f(r - h)) / (2 * h);
        if (slope == 0 || !std::isfinite(slope)) return std::nullopt;
        double next = r - y / slope;
        if (next <= -1) {
            // A step to -1 or below is replaced by the midpoint between r and -1, so -0.5 goes to
            // -0.75.
            next = (r - 1) / 2;
            if (next <= -1) next = -0.999999999;
        }
        // A step small beside the rate itself as well: a rate near 0 has
        // digits far below any fixed step.
        const double step_size = std::fabs(next - r);
        if (step_size < 1e-12 * std::max(std::fabs(next), 1.0) && step_size <= 1e-9 * std::fabs(next)) {
            // A tiny step alone does not prove a root, so the residual must also be under the
            // bound.
            const double at = f(next);
            if (std::isfinite(at) && std::fabs(at) < bound) return next;
            return std::nullopt;
        }
        r = next;
    }
    return std::nullopt;
}

}  // namespace

// The accepted residual scales with the size of f at the guess. A value of 99 there gives a bound
// of 100 and a tolerance of 1e-5; a value that is not finite counts as 1e12.
ErrorOr<double> solve_rate(RateFn f, double guess) {
    const double f0 = std::fabs(f(guess));
    const double bound = (std::isfinite(f0) ? std::min(f0, 1e12) : 1e12) + 1;
    const double scaled = bound * 1e-7;
    for (std::size_t i = 0; i < std::size(STARTS); ++i) {
        const std::optional<double> root = newton(f, i == 0 ? guess : STARTS[i], scaled);
        if (root) return *root;
    }
    for (std::size_t i = 0; i + 1 < std::size(GRID); ++i) {
        double lo = GRID[i], hi = GRID[i + 1];
        const double flo = f(lo), fhi = f(hi);
        if (!std::isfinite(flo) || !std::isfinite(fhi) || flo * fhi > 0) continue;
        // Halving keeps the end whose sign matches the original low end, so the sign change stays
        // between lo and hi.
        const bool lo_negative = flo < 0;
        for (int k = 0; k < RATE_HALVINGS; ++k) {
            const double mid = (lo + hi) / 2;
            if ((f(mid) < 0) == lo_negative)
                lo = mid;
            else
                hi = mid;
        }
        return (lo + hi) / 2;
    }
    return CellError::Num;
}

ErrorOr<DatedFlows> dated_flows(const Arg& values, const Arg& dates, Ctx& ctx) {
    const util::ArrayArg vs = util::as_array(values.value);
    const util::ArrayArg ds = util::as_array(dates.value);
    // Values and dates are paired by position, so unequal counts are an error.
    if (vs->data.size() != ds->data.size()) return CellError::Num;
    DatedFlows out;
    out.values.reserve(vs->data.size());
    out.dates.reserve(ds->data.size());
    for (std::size_t i = 0; i < vs->data.size(); ++i) {
        const Value& v = vs->data[i];
        if (v.kind() == Value::Kind::Error) return v.as_error();
        if (v.kind() != Value::Kind::Number) return CellError::Value;
        const Value& d = ds->data[i];
        double day = 0;
        switch (d.kind()) {
        case Value::Kind::Number: day = d.as_number(); break;
        case Value::Kind::Text: {
            // Read in the workbook's system, as a date cell of that workbook would be.
            const ErrorOr<double> parsed = d.to_number_in(ctx.date_system());
            if (!parsed) return CellError::Value;
            day = parsed.value();
            break;
        }
        case Value::Kind::Error: return d.as_error();
        default: return CellError::Value;
        }
        out.values.push_back(v.as_number());
        // Drops the time of day, so later differences are whole days.
        out.dates.push_back(std::trunc(day));
    }
    if (out.values.empty()) return CellError::Num;
    // The later dates may come in any order, but none may precede the first, from which callers
    // count their exponents.
    const double first = out.dates.front();
    for (double d : out.dates)
        if (!(d >= 0 && d >= first)) return CellError::Num;
    return out;
}

}  // namespace orlith_functions::financial
