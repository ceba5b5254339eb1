/*
 * Fits an exponential smoothing model with level, trend and optional season to a series. fit takes
 * starting states from initial_states, scans a coarse grid of parameters for a good start and
 * refines it with a Nelder-Mead simplex search. Both searches score a point through objective,
 * which runs the model on a copy of the starting states and returns the sum of squared errors. A
 * last run with the best parameters collects the errors and the final states.
 */
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "line.h"
#include "orlith_functions/ets/fit.h"
#include "orlith_functions/ets/series.h"

namespace orlith_functions::ets {
namespace {

constexpr double INF = std::numeric_limits<double>::infinity();
constexpr std::array<double, 5> GRID = {0.05, 0.25, 0.5, 0.75, 0.95};
constexpr int MAX_ITERATIONS = 400;

using Coords = std::array<double, 3>;

struct Vertex {
    Coords x{};
    double f = INF;
};

// Maps a double to an integer whose order matches the numeric order, so the sort has a strict
// order for any input. For negative values the bits other than the sign are flipped, since their
// magnitude grows the wrong way.
std::int64_t total_key(double x) {
    const auto bits = std::bit_cast<std::int64_t>(x);
    return bits < 0 ? bits ^ INT64_MAX : bits;
}

// Runs the model over the series; the states end as after the last observation.
double run(std::span<const double> y, Initial& s, const Parameters& p, std::vector<double>* errors) {
    const std::size_t m = s.seasonal.size();
    double sse = 0;
    for (std::size_t t = 0; t < y.size(); ++t) {
        double* season = m > 0 ? &s.seasonal[t % m] : nullptr;
        // With level 10, trend 1, no season, alpha 0.5 and beta 0.1, a value of 12 has forecast 11
        // and error 1. The level becomes 11.5 and the trend 1.05.
        const double forecast = s.level + s.trend + (season ? *season : 0.0);
        const double e = y[t] - forecast;
        if (season) *season += p.gamma * e;
        // The level has to move before the trend, because it adds the old trend.
        s.level = s.level + s.trend + p.alpha * e;
        s.trend = s.trend + p.alpha * p.beta * e;
        sse += e * e;
        if (errors) errors->push_back(e);
    }
    return sse;
}

// Seasonal states from the residuals of a line, for fewer than two seasons.
std::vector<double> seasons_from_line(std::span<const double> y, std::size_t m) {
    const std::vector<double> r = detrend(y);
    std::vector<double> sum(m, 0.0);
    std::vector<double> count(m, 0.0);
    for (std::size_t t = 0; t < y.size(); ++t) {
        sum[t % m] += r[t];
        count[t % m] += 1;
    }
    // A series shorter than one season leaves some positions without data, and these get 0.
    for (std::size_t p = 0; p < m; ++p) sum[p] = count[p] > 0 ? sum[p] / count[p] : 0;
    return sum;
}

// Seasonal states from centred moving averages over up to four seasons.
std::vector<double> seasons_from_averages(std::span<const double> y, std::size_t m) {
    const std::size_t a = std::min(y.size(), 4 * m);
    const std::size_t w = m / 2;
    std::vector<double> sum(m, 0.0);
    std::vector<double> count(m, 0.0);
    // The window must fit on both sides of t. With at least two seasons there are m or more
    // centres, so each position gets a value.
    for (std::size_t t = w; t + w < a; ++t) {
        double avg = 0;
        if (m % 2) {
            for (std::size_t i = t - w; i <= t + w; ++i) avg += y[i];
        } else {
            // An even season has no middle value, so the window spans m + 1 values with half
            // weight at the ends. For m = 4 the weights 0.5, 1, 1, 1, 0.5 add up to 4.
            avg = 0.5 * y[t - w];
            for (std::size_t i = t - w + 1; i < t + w; ++i) avg += y[i];
            avg += 0.5 * y[t + w];
        }
        avg /= static_cast<double>(m);
        sum[t % m] += y[t] - avg;
        count[t % m] += 1;
    }
    for (std::size_t p = 0; p < m; ++p) sum[p] = count[p] > 0 ? sum[p] / count[p] : 0;
    return sum;
}

Coords clamp(Coords x) {
    for (double& c : x) c = std::clamp(c, 0.0, 1.0);
    return x;
}

}  // namespace

Initial initial_states(std::span<const double> y, std::size_t m) {
    Initial s;
    if (m >= 2) {
        s.seasonal = y.size() < 2 * m ? seasons_from_line(y, m) : seasons_from_averages(y, m);
        // Centring the seasonal states on 0 leaves the average height of the series to the level.
        double mean = 0;
        for (const double v : s.seasonal) mean += v;
        mean /= static_cast<double>(m);
        for (double& v : s.seasonal) v -= mean;
    }
    const std::size_t k = std::min<std::size_t>(y.size(), 10);
    std::vector<double> z(y.begin(), y.begin() + static_cast<std::ptrdiff_t>(k));
    if (m >= 2) {
        for (std::size_t t = 0; t < k; ++t) z[t] -= s.seasonal[t % m];
    }
    const Line line = least_squares(z, 1);
    s.level = line.intercept;
    s.trend = line.slope;
    return s;
}

double objective(std::span<const double> values, const Initial& initial, const Parameters& parameters) {
    // run changes the states it is given, so each evaluation works on its own copy.
    Initial s = initial;
    const double sse = run(values, s, parameters, nullptr);
    // A NaN or overflowing sum becomes infinity, so that a diverging point loses every comparison
    // with a finite one.
    return std::isfinite(sse) ? sse : INF;
}

Fit fit(std::span<const double> values, std::size_t n, std::size_t m) {
    const std::span<const double> y = values.first(std::min(n, values.size()));
    // A season under 2 means none, and 0 also keeps run from indexing seasonal states.
    if (m < 2) m = 0;
    const Initial initial = initial_states(y, m);
    const auto f = [&](const Coords& x) { return objective(y, initial, {x[0], x[1], m ? x[2] : 0.0}); };

    Vertex best{{0.5, 0.1, 0.1}, INF};
    for (const double a : GRID) {
        for (const double b : GRID) {
            // The grid has 25 points without a season and 125 with one.
            for (std::size_t g = 0; g < (m ? GRID.size() : 1); ++g) {
                const Coords x{a, b, m ? GRID[g] : 0.0};
                const double e = f(x);
                if (e < best.f) best = {x, e};
            }
        }
    }

    const std::size_t d = m ? 3 : 2;
    if (!m) best.x[2] = 0;
    std::vector<Vertex> simplex{best};
    for (std::size_t i = 0; i < d; ++i) {
        Coords x = best.x;
        // Stepping away from the nearer bound keeps clamp from undoing the step: 0.95 goes to 0.85
        // and 0.05 to 0.15.
        x[i] += x[i] > 0.5 ? -0.1 : 0.1;
        x = clamp(x);
        simplex.push_back({x, f(x)});
    }
    const auto sort = [&] {
        std::stable_sort(simplex.begin(), simplex.end(),
                         [](const Vertex& a, const Vertex& b) { return total_key(a.f) < total_key(b.f); });
    };
    for (int iteration = 0; iteration < MAX_ITERATIONS; ++iteration) {
        sort();
        const Vertex& lo = simplex.front();
        const Vertex& hi = simplex.back();
        // The tiny constant keeps the limit above zero when the best error is 0.
        if (std::fabs(hi.f - lo.f) <= 1e-12 * std::fabs(lo.f) + 1e-300) break;
        double spread = 0;
        for (const Vertex& v : simplex) {
            for (std::size_t i = 0; i < d; ++i) spread = std::max(spread, std::fabs(v.x[i] - lo.x[i]));
        }
        if (spread < 1e-7) break;

        Coords c{};
        // The centre leaves out the last vertex, which is the worst after sorting.
        for (std::size_t v = 0; v < d; ++v) {
            for (std::size_t i = 0; i < d; ++i) c[i] += simplex[v].x[i];
        }
        for (std::size_t i = 0; i < d; ++i) c[i] /= static_cast<double>(d);
        const Coords w = hi.x;
        const auto toward = [&](double t) {
            Coords x{};
            // With c = 0.4 and w = 0.2, t = -1 reflects to 0.6, -2 expands to 0.8 and 0.5
            // contracts to 0.3.
            for (std::size_t i = 0; i < d; ++i) x[i] = c[i] + t * (w[i] - c[i]);
            return clamp(x);
        };
        const Coords r = toward(-1);
        const double fr = f(r);
        if (fr < lo.f) {
            const Coords x = toward(-2);
            const double fx = f(x);
            simplex.back() = fx < fr ? Vertex{x, fx} : Vertex{r, fr};
        } else if (fr < simplex[d - 1].f) {
            simplex.back() = {r, fr};
        } else {
            const Coords x = toward(0.5);
            const double fx = f(x);
            if (fx < hi.f) {
                simplex.back() = {x, fx};
            } else {
                // When contraction fails too, the other vertices move halfway to the best one.
                const Coords b = lo.x;
                for (std::size_t v = 1; v <= d; ++v) {
                    for (std::size_t i = 0; i < d; ++i) simplex[v].x[i] = b[i] + 0.5 * (simplex[v].x[i] - b[i]);
                    simplex[v].f = f(simplex[v].x);
                }
            }
        }
    }
    sort();

    const Coords x = clamp(simplex.front().x);
    Fit out;
    out.alpha = x[0];
    out.beta = x[1];
    out.gamma = m ? x[2] : 0.0;
    out.season = m;
    out.length = y.size();
    Initial s = initial;
    out.errors.reserve(y.size());
    out.sse = run(y, s, {out.alpha, out.beta, out.gamma}, &out.errors);
    out.level = s.level;
    out.trend = s.trend;
    out.seasonal = std::move(s.seasonal);
    return out;
}

}  // namespace orlith_functions::ets
