#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <vector>

#include "orlith_core/num.h"
#include "orlith_engine/cmd/solver/optimise.h"

namespace orlith_engine::cmd::solver {

namespace {

// Past this many degenerate pivots in a row the lowest index enters, which cannot cycle.
constexpr unsigned DEGENERATE_BEFORE_BLAND = 50;

// One non-negative tableau column standing for a variable: x_i = offset_i + Σ sign × column.
struct StructuralColumn {
    std::size_t variable = 0;
    double sign = 1;
};

// A row after substitution and normalisation, before its slack and artificial columns.
struct NormalRow {
    Sense sense = Sense::Le;
    double rhs = 0;
    bool negated = false;
};

double bound_or(std::span<const double> bounds, std::size_t i, double none) {
    return i < bounds.size() ? bounds[i] : none;
}

std::uint64_t iteration_cost(const Tableau& tableau) {
    const auto cost = orlith_core::num::checked_mul(std::uint64_t{tableau.rows} + 1, std::uint64_t{tableau.width});
    return std::max<std::uint64_t>(1, cost.value_or(std::numeric_limits<std::uint64_t>::max()));
}

NormalRow normalised(Sense sense, double rhs) {
    if (!(rhs < 0)) return {sense, rhs, false};
    const Sense flipped = sense == Sense::Le ? Sense::Ge : sense == Sense::Ge ? Sense::Le : Sense::Eq;
    return {flipped, -rhs, true};
}

double upper_of(const ColumnBounds* bounds, std::size_t column) {
    constexpr double NONE = std::numeric_limits<double>::infinity();
    return bounds && column < bounds->upper.size() ? bounds->upper[column] : NONE;
}

// y → upper − y in every row, the objective row too; the column stays nonbasic at 0.
void complement_column(Tableau& tableau, ColumnBounds& bounds, std::size_t column) {
    const double upper = bounds.upper[column];
    for (std::size_t r = 0; r <= tableau.rows; ++r) {
        double& entry = tableau.at(r, column);
        if (entry == 0) continue;
        tableau.at(r, tableau.width - 1) -= entry * upper;
        entry = -entry;
    }
    bounds.flipped[column] = !bounds.flipped[column];
}

// The basic column of row r leaves at its upper bound: complement it within its own row.
void complement_basic(Tableau& tableau, ColumnBounds& bounds, std::size_t r, std::size_t column) {
    const std::span<double> row = tableau.row(r);
    for (std::size_t j = 0; j + 1 < row.size(); ++j)
        if (j != column) row[j] = -row[j];
    row.back() = bounds.upper[column] - row.back();
    bounds.flipped[column] = !bounds.flipped[column];
}

// Four entries at a time, each rounded as it would be alone: the same bits as
// one entry at a time, in a quarter of the steps.
using RowLanes = double __attribute__((vector_size(4 * sizeof(double))));
constexpr std::size_t ROW_LANES = sizeof(RowLanes) / sizeof(double);

// Inlined into each build of the elimination below, so each gets its own instructions.
[[gnu::always_inline]] inline void divide_row(std::span<double> row, double divisor) {
    const RowLanes by = RowLanes{} + divisor;
    std::size_t j = 0;
    for (; j + ROW_LANES <= row.size(); j += ROW_LANES) {
        RowLanes lanes;
        std::memcpy(&lanes, row.data() + j, sizeof lanes);
        lanes /= by;
        std::memcpy(row.data() + j, &lanes, sizeof lanes);
    }
    for (; j < row.size(); ++j) row[j] /= divisor;
}

// row −= factor × pivot_row, entry by entry.
[[gnu::always_inline]] inline void subtract_multiple(std::span<double> row, std::span<const double> pivot_row,
                                                     double factor) {
    const RowLanes times = RowLanes{} + factor;
    std::size_t j = 0;
    for (; j + ROW_LANES <= row.size(); j += ROW_LANES) {
        RowLanes lanes;
        RowLanes pivot_lanes;
        std::memcpy(&lanes, row.data() + j, sizeof lanes);
        std::memcpy(&pivot_lanes, pivot_row.data() + j, sizeof pivot_lanes);
        lanes -= times * pivot_lanes;
        std::memcpy(row.data() + j, &lanes, sizeof lanes);
    }
    for (; j < row.size(); ++j) row[j] -= factor * pivot_row[j];
}

// Row r divided by its entry in column c, then taken from every other row as
// often as that row's entry in column c says.
[[gnu::always_inline]] inline void eliminate(Tableau& tableau, std::size_t r, std::size_t c) {
    const std::span<double> pivot_row = tableau.row(r);
    divide_row(pivot_row, tableau.at(r, c));
    for (std::size_t i = 0; i <= tableau.rows; ++i) {
        if (i == r) continue;
        const std::span<double> row = tableau.row(i);
        const double factor = row[c];
        if (factor == 0) continue;
        subtract_multiple(row, pivot_row, factor);
    }
}

void eliminate_portably(Tableau& tableau, std::size_t r, std::size_t c) { eliminate(tableau, r, c); }

#if defined(__x86_64__) || defined(__i386__)
// With AVX the four entries are one instruction. No fused multiply-add (a
// separate feature), so the bits stay those of the portable build.
[[gnu::target("avx")]] void eliminate_with_avx(Tableau& tableau, std::size_t r, std::size_t c) {
    eliminate(tableau, r, c);
}
#endif

}  // namespace

bool contradictory_bounds(std::span<const double> lower, std::span<const double> upper) {
    for (std::size_t i = 0; i < lower.size() && i < upper.size(); ++i)
        if (lower[i] > upper[i]) return true;
    return false;
}

void pivot(Tableau& tableau, std::size_t r, std::size_t c) {
    if (r >= tableau.rows || c >= tableau.width) return;
    const double entry = tableau.at(r, c);
    if (entry == 0) return;
#if defined(__x86_64__) || defined(__i386__)
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx) return eliminate_with_avx(tableau, r, c);
#endif
    eliminate_portably(tableau, r, c);
}

SimplexEnd simplex(Tableau& tableau, std::vector<std::size_t>& basis, const std::vector<bool>& allowed,
                   std::uint64_t& work_budget, ColumnBounds* bounds) {
    const std::uint64_t cost = iteration_cost(tableau);
    if (work_budget < cost) return SimplexEnd::Limit;
    const std::size_t width = tableau.width;
    if (width < 2) {
        work_budget -= cost;
        return SimplexEnd::Optimal;
    }
    unsigned degenerate = 0;
    while (true) {
        work_budget -= cost;

        const std::span<const double> objective = tableau.objective();
        std::size_t entering = width;
        for (std::size_t j = 0; j + 1 < width; ++j) {
            if (j >= allowed.size() || !allowed[j] || !(objective[j] < -PIVOT_TOLERANCE)) continue;
            if (entering == width || objective[j] < objective[entering]) entering = j;
            if (degenerate > DEGENERATE_BEFORE_BLAND) break;
        }
        if (entering == width) return SimplexEnd::Optimal;

        // A basic column falls to 0 where the entry is positive, rises to its
        // upper bound where it is negative.
        std::size_t leaving = tableau.rows;
        bool leaves_at_upper = false;
        double least_ratio = 0;
        for (std::size_t r = 0; r < tableau.rows; ++r) {
            const double entry = tableau.at(r, entering);
            double ratio = 0;
            if (entry > PIVOT_TOLERANCE) {
                ratio = tableau.rhs(r) / entry;
            } else if (entry < -PIVOT_TOLERANCE && std::isfinite(upper_of(bounds, basis[r]))) {
                ratio = (upper_of(bounds, basis[r]) - tableau.rhs(r)) / -entry;
            } else {
                continue;
            }
            if (leaving == tableau.rows || ratio < least_ratio - RATIO_TIE ||
                (ratio <= least_ratio + RATIO_TIE && basis[r] < basis[leaving])) {
                leaving = r;
                least_ratio = ratio;
                leaves_at_upper = entry < 0;
            }
        }
        const double own_upper = upper_of(bounds, entering);
        if (std::isfinite(own_upper) && (leaving == tableau.rows || own_upper < least_ratio - RATIO_TIE)) {
            // The entering column reaches its own bound first: no basis change.
            complement_column(tableau, *bounds, entering);
            degenerate = own_upper <= PIVOT_TOLERANCE ? degenerate + 1 : 0;
        } else {
            if (leaving == tableau.rows) return SimplexEnd::Unbounded;
            degenerate = least_ratio <= PIVOT_TOLERANCE ? degenerate + 1 : 0;
            if (leaves_at_upper) complement_basic(tableau, *bounds, leaving, basis[leaving]);
            pivot(tableau, leaving, entering);
            basis[leaving] = entering;
        }
        if (work_budget < cost) return SimplexEnd::Limit;
    }
}

Outcome solve_lp(LinearProgram& program, std::span<const double> lower, std::span<const double> upper) {
    constexpr double INFINITE = std::numeric_limits<double>::infinity();
    if (contradictory_bounds(lower, upper)) return Outcome::Infeasible{};

    // Every variable onto non-negative columns; a box becomes an upper bound on
    // its column. A variable fixed by its bounds is a constant and has none: a
    // column held at 0 by its bound alone can enter the basis on a degenerate
    // step, and the ratio test, which passes over entries within the pivot
    // tolerance, would then not hold it there (big-M rows give such entries).
    const std::size_t n = program.objective.size();
    std::vector<StructuralColumn> columns;
    std::vector<double> offset(n, 0.0);
    ColumnBounds bounds;
    for (std::size_t i = 0; i < n; ++i) {
        const double lo = bound_or(lower, i, -INFINITE);
        const double hi = bound_or(upper, i, INFINITE);
        if (std::isfinite(lo) && lo == hi) {
            offset[i] = lo;
        } else if (std::isfinite(lo)) {
            offset[i] = lo;
            columns.push_back({i, 1});
            bounds.upper.push_back(hi - lo);
        } else if (std::isfinite(hi)) {
            offset[i] = hi;
            columns.push_back({i, -1});
            bounds.upper.push_back(INFINITE);
        } else {
            columns.push_back({i, 1});
            columns.push_back({i, -1});
            bounds.upper.insert(bounds.upper.end(), 2, INFINITE);
        }
    }

    std::vector<NormalRow> normal;
    normal.reserve(program.rows.size());
    for (const LpRow& row : program.rows) {
        double rhs = row.rhs;
        for (std::size_t i = 0; i < n && i < row.coefficients.size(); ++i) rhs -= row.coefficients[i] * offset[i];
        normal.push_back(normalised(row.sense, rhs));
    }

    const std::size_t m = normal.size();
    const std::size_t slacks = std::count_if(normal.begin(), normal.end(), [](const NormalRow& row) {
        return row.sense != Sense::Eq;
    });
    const std::size_t artificials = std::count_if(normal.begin(), normal.end(), [](const NormalRow& row) {
        return row.sense != Sense::Le;
    });
    const std::size_t first_slack = columns.size();
    const std::size_t first_artificial = first_slack + slacks;
    Tableau tableau(m, first_artificial + artificials + 1);
    std::vector<std::size_t> basis(m);
    double largest_rhs = 0;
    std::size_t next_slack = first_slack;
    std::size_t next_artificial = first_artificial;
    for (std::size_t r = 0; r < m; ++r) {
        const NormalRow& row = normal[r];
        const double side = row.negated ? -1 : 1;
        const std::vector<double>& coefficients = program.rows[r].coefficients;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const std::size_t i = columns[k].variable;
            if (i < coefficients.size()) tableau.at(r, k) = side * coefficients[i] * columns[k].sign;
        }
        if (row.sense != Sense::Eq) {
            tableau.at(r, next_slack) = row.sense == Sense::Le ? 1 : -1;
            basis[r] = next_slack++;
        }
        if (row.sense != Sense::Le) {
            tableau.at(r, next_artificial) = 1;
            basis[r] = next_artificial++;
        }
        tableau.at(r, tableau.width - 1) = row.rhs;
        largest_rhs = std::max(largest_rhs, std::abs(row.rhs));
    }

    bounds.upper.resize(tableau.width - 1, INFINITE);
    bounds.flipped.assign(tableau.width - 1, false);
    const std::span<double> objective = tableau.objective();
    if (artificials > 0) {
        for (std::size_t j = first_artificial; j < first_artificial + artificials; ++j) objective[j] = 1;
        for (std::size_t r = 0; r < m; ++r) {
            if (basis[r] < first_artificial) continue;
            const std::span<const double> row = tableau.row(r);
            for (std::size_t j = 0; j < row.size(); ++j) objective[j] -= row[j];
        }
        const std::vector<bool> every_column(tableau.width, true);
        if (simplex(tableau, basis, every_column, program.work_budget, &bounds) == SimplexEnd::Limit)
            return Outcome::Stopped{Limit::Work};
        if (-objective.back() > PHASE_ONE_FEASIBLE * std::max(1.0, largest_rhs)) return Outcome::Infeasible{};
        // Artificials left basic at 0 move out where a real column can take their row.
        for (std::size_t r = 0; r < m; ++r) {
            if (basis[r] < first_artificial) continue;
            for (std::size_t j = 0; j < first_artificial; ++j) {
                if (std::abs(tableau.at(r, j)) > PIVOT_TOLERANCE) {
                    pivot(tableau, r, j);
                    basis[r] = j;
                    break;
                }
            }
        }
    }

    // A complemented column's cost changes sign; the constant it leaves does not matter here.
    std::vector<double> cost(tableau.width, 0.0);
    for (std::size_t k = 0; k < columns.size(); ++k)
        cost[k] = program.objective[columns[k].variable] * columns[k].sign * (bounds.flipped[k] ? -1 : 1);
    std::copy(cost.begin(), cost.end(), objective.begin());
    for (std::size_t r = 0; r < m; ++r) {
        const double basic_cost = cost[basis[r]];
        if (basic_cost == 0) continue;
        const std::span<const double> row = tableau.row(r);
        for (std::size_t j = 0; j < row.size(); ++j) objective[j] -= basic_cost * row[j];
    }
    std::vector<bool> real_columns(tableau.width, false);
    std::fill(real_columns.begin(), real_columns.begin() + static_cast<std::ptrdiff_t>(first_artificial), true);
    switch (simplex(tableau, basis, real_columns, program.work_budget, &bounds)) {
        case SimplexEnd::Limit: return Outcome::Stopped{Limit::Work};
        case SimplexEnd::Unbounded: return Outcome::Unbounded{};
        case SimplexEnd::Optimal: break;
    }

    std::vector<double> value(tableau.width, 0.0);
    for (std::size_t r = 0; r < m; ++r) value[basis[r]] = tableau.rhs(r);
    for (std::size_t k = 0; k < columns.size(); ++k)
        if (bounds.flipped[k]) value[k] = bounds.upper[k] - value[k];
    Outcome::Solved solved{offset, 0, true};
    for (std::size_t k = 0; k < columns.size(); ++k) solved.point[columns[k].variable] += columns[k].sign * value[k];
    for (std::size_t i = 0; i < n; ++i) solved.objective += program.objective[i] * solved.point[i];
    return solved;
}

}  // namespace orlith_engine::cmd::solver
