#pragma once

// What both point-evaluating methods derive from one evaluation.

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "orlith_engine/cmd/solver/model.h"
#include "orlith_engine/cmd/solver/problem.h"

namespace orlith_engine::cmd::solver::terms {

// The goal as a value to minimise.
inline double minimised(Goal goal, double target, double f) {
    switch (goal) {
        case Goal::Max: return -f;
        case Goal::Min: return f;
        case Goal::Value: return (f - target) * (f - target);
    }
    return f;
}

inline std::vector<Sense> senses_of(std::span<const Row> rows) {
    std::vector<Sense> senses;
    senses.reserve(rows.size());
    for (const Row& row : rows) senses.push_back(row.sense);
    return senses;
}

// A row's value, at most 0 when it holds (0 for an equality).
inline double row_value(double residual, Sense sense) { return sense == Sense::Ge ? -residual : residual; }

inline std::vector<double> row_values(std::span<const double> residuals, std::span<const Sense> senses) {
    std::vector<double> g(std::min(residuals.size(), senses.size()));
    for (std::size_t j = 0; j < g.size(); ++j) g[j] = row_value(residuals[j], senses[j]);
    return g;
}

// How far one row value is from holding.
inline double row_violation(double g, Sense sense) { return sense == Sense::Eq ? std::fabs(g) : std::max(g, 0.0); }

// max(1, the largest |rhs_const|); NaN constants ignored.
inline double feasibility_scale(std::span<const Row> rows) {
    double scale = 1;
    for (const Row& row : rows)
        if (std::fabs(row.rhs_const) > scale) scale = std::fabs(row.rhs_const);
    return scale;
}

// A row holds when it is off by no more than this much of its scale.
constexpr double ROW_HOLDS_WITHIN = 1e-6;

// Every row holds at the evaluated point; a residual that is not a number never holds.
inline bool rows_hold(const Evaluation& at, std::span<const Row> rows) {
    for (std::size_t j = 0; j < rows.size(); ++j) {
        if (j >= at.residuals.size() || j >= at.scales.size()) return false;
        const double violation = row_violation(row_value(at.residuals[j], rows[j].sense), rows[j].sense);
        if (!(violation <= ROW_HOLDS_WITHIN * at.scales[j])) return false;
    }
    return true;
}

// Raised to the lower bound, then lowered to the upper one, where both exist.
inline void clamp_into(std::span<double> point, std::span<const double> lower, std::span<const double> upper) {
    const std::size_t n = std::min({point.size(), lower.size(), upper.size()});
    for (std::size_t i = 0; i < n; ++i) {
        if (point[i] < lower[i]) point[i] = lower[i];
        if (point[i] > upper[i]) point[i] = upper[i];
    }
}

}  // namespace orlith_engine::cmd::solver::terms
