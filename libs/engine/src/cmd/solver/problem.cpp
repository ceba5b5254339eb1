/*
 * Turns a parsed model into bounds and rows, measures points by trial runs, and fits a linear
 * model to what it measures. build_problem produces the bounds and rows. The Evaluator hands a
 * point to a TrialSource as the values of the variable cells and reads back the objective and then
 * the rows' cells, in one fixed order its methods must share. linearize spends such evaluations to
 * find coefficients and test them, linear_program recasts the result for the LP solver, and
 * follows_model compares a later evaluation with it. eval and eval_each draw on one budget,
 * evaluations against max_evaluations.
 */
#include "orlith_engine/cmd/solver/problem.h"

#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "orlith_core/num.h"
#include "orlith_core/thread.h"

namespace orlith_engine::cmd::solver {
namespace {

using orlith_core::value::Value;

constexpr double INFINITE = std::numeric_limits<double>::infinity();
constexpr double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();
// How closely a solution must follow the linear model, relative to the values' size.
constexpr double ROW_AGREEMENT = 1e-6;
// The work bound of one solve, in iterations over its whole tableau; branch and bound draws on it too.
constexpr std::uint64_t TABLEAU_PASSES = 20'000;
// Points a thread must have to be worth its start and its copy of the trial;
// more threads than this would each copy the document for little gain.
constexpr std::size_t POINTS_A_SHARE = 16;
constexpr std::size_t MAX_SHARES = 4;

// The processors the process may run on: under taskset or a container's
// limit, fewer than the machine has.
std::size_t usable_processors() {
#ifdef __linux__
    cpu_set_t set;
    // If the call fails, control falls through to the machine-wide count below.
    if (sched_getaffinity(0, sizeof set, &set) == 0) return static_cast<std::size_t>(CPU_COUNT(&set));
#endif
    // The standard lets this be 0 when the count is unknown; eval_each then makes no forks and
    // runs everything on its own thread.
    return std::thread::hardware_concurrency();
}

// The model is off the value by more than the tolerance the size of the terms allows.
bool off_model(double value, std::span<const double> coefficients, double constant, std::span<const double> t) {
    // Must come first: a comparison with NaN is false, so the test at the end would pass a NaN
    // value as on the model.
    if (!std::isfinite(value)) return true;
    double predicted = constant;
    // The tolerance grows with the terms as well as the value, as large terms that cancel leave
    // rounding errors of their own size. With value 10, constant 4 and one term 2 × 3, the scale
    // is 10 + 1 + 6 = 17 and the tolerance 1.7e-5.
    double scale = std::fabs(value) + 1;
    for (std::size_t i = 0; i < t.size(); ++i) {
        predicted += coefficients[i] * t[i];
        scale += std::fabs(coefficients[i] * t[i]);
    }
    return std::fabs(value - predicted) > 1e-6 * scale;
}

// The fixed offsets of the test point: 1.7, −0.8, 2.3, −0.6, 2.9, −1.0, …
double test_offset(std::size_t i) {
    // Neighbouring variables move in opposite directions by unlike amounts, so that deviations are
    // unlikely to cancel. The even entries cycle through five values and the odd ones through
    // three.
    return i % 2 == 0 ? 1.7 + 0.3 * static_cast<double>(i % 5) : -0.6 - 0.2 * static_cast<double>(i % 3);
}

double dot_product(std::span<const double> a, std::span<const double> x) {
    double sum = 0;
    for (std::size_t i = 0; i < a.size() && i < x.size(); ++i) sum += a[i] * x[i];
    return sum;
}

// A point well inside the bounds: the middle of a finite box, else ten test
// offsets into the open side; kinks far from the start show here.
std::vector<double> inner_probe(std::span<const double> x0, std::span<const double> lower,
                                std::span<const double> upper) {
    std::vector<double> probe(x0.begin(), x0.end());
    for (std::size_t i = 0; i < probe.size(); ++i) {
        // A variable past the end of a bounds span counts as unbounded on that side.
        const double lo = i < lower.size() ? lower[i] : -INFINITE;
        const double hi = i < upper.size() ? upper[i] : INFINITE;
        const double reach = 10 * test_offset(i);
        // For variable 0 the reach is 17: a box of 0 to 10 gives 5 wherever the start is, while a
        // lone lower bound of 0 with start 3 gives 20. The max and min below first bring a start
        // outside its bound back to it, so the probe keeps to the open side.
        if (std::isfinite(lo) && std::isfinite(hi)) probe[i] = lo + (hi - lo) / 2;
        else if (std::isfinite(lo)) probe[i] = std::max(x0[i], lo) + std::fabs(reach);
        else if (std::isfinite(hi)) probe[i] = std::min(x0[i], hi) - std::fabs(reach);
        else probe[i] = x0[i] + reach;
    }
    return probe;
}

// Within a millionth of 1 + |value| + |prediction|; a value that is not a number never agrees.
bool agrees(double value, double predicted, double scale) {
    return std::fabs(value - predicted) <= ROW_AGREEMENT * scale;
}

}  // namespace

// Booleans count as 1 and 0 and an empty cell as 0; whatever else a cell holds becomes NaN, which
// callers test for with isnan or isfinite.
double evaluated_number(const Value& value) {
    if (value.is_number()) return value.as_number();
    if (value.is_bool()) return value.as_bool() ? 1 : 0;
    if (value.is_empty()) return 0;
    return NOT_A_NUMBER;
}

// No sense means the relation restricts which values a cell may take instead of comparing two
// sides; build_problem branches on that.
std::optional<Sense> sense_of(Rel rel) {
    switch (rel.kind) {
        case Rel::Le: return Sense::Le;
        case Rel::Eq: return Sense::Eq;
        case Rel::Ge: return Sense::Ge;
        case Rel::Int:
        case Rel::Bin: return std::nullopt;
    }
    return std::nullopt;
}

// Constants set against a variable cell tighten its bounds, and other comparisons become rows.
// Repeated bounds keep the tightest, so 5 or more together with 3 or less leaves lower 5 above
// upper 3; nothing here rejects such a pair.
Problem build_problem(const Model& model) {
    const std::size_t n = model.variables.size();
    Problem problem{std::vector<double>(n, -INFINITE), std::vector<double>(n, INFINITE), std::vector<bool>(n, false),
                    {}};
    // Remembers which variables the constraints gave a lower bound, so that non_negative leaves a
    // stated bound such as −5 alone.
    std::vector<bool> explicit_lower(n, false);
    // The index of a cell among the variables; a cell listed twice resolves to its first place.
    const auto variable = [&](CellRef cell) -> std::optional<std::size_t> {
        const auto found = std::find(model.variables.begin(), model.variables.end(), cell);
        if (found == model.variables.end()) return std::nullopt;
        return static_cast<std::size_t>(found - model.variables.begin());
    };
    for (const Constraint& constraint : model.constraints) {
        const std::optional<Sense> sense = sense_of(constraint.rel);
        for (std::size_t j = 0; j < constraint.lhs.size(); ++j) {
            const CellRef left = constraint.lhs[j];
            const std::optional<std::size_t> k = variable(left);
            if (!sense) {
                // Integer and binary marks on a cell that is not a variable are dropped.
                if (!k) continue;
                problem.integer[*k] = true;
                if (constraint.rel.kind == Rel::Bin) {
                    problem.lower[*k] = std::max(problem.lower[*k], 0.0);
                    problem.upper[*k] = std::min(problem.upper[*k], 1.0);
                    explicit_lower[*k] = true;
                }
                continue;
            }
            if (const auto* cells = std::get_if<Rhs::Cells>(&constraint.rhs)) {
                if (cells->cells.empty()) continue;
                // A right side shorter than the left repeats its first cell: three left cells
                // against one right cell give three rows that share it. A cell on the right makes
                // a row even when the left cell is a variable, as its value may change with the
                // point.
                const CellRef right = j < cells->cells.size() ? cells->cells[j] : cells->cells.front();
                problem.rows.push_back(Row{left, 0, right, *sense});
                continue;
            }
            const auto* number = std::get_if<Rhs::Number>(&constraint.rhs);
            if (!number) continue;
            const double v = number->value;
            if (!k) {
                problem.rows.push_back(Row{left, v, std::nullopt, *sense});
                continue;
            }
            // A NaN constant sets no bound and does not mark the lower bound as stated.
            if (std::isnan(v)) continue;
            // An equality passes both this test and the next, which pins lower and upper to the
            // same number.
            if (*sense != Sense::Ge) problem.upper[*k] = std::min(problem.upper[*k], v);
            if (*sense != Sense::Le) {
                problem.lower[*k] = std::max(problem.lower[*k], v);
                explicit_lower[*k] = true;
            }
        }
    }
    if (model.non_negative)
        for (std::size_t k = 0; k < n; ++k)
            if (!explicit_lower[k]) problem.lower[k] = std::max(problem.lower[k], 0.0);
    return problem;
}

// The output order is a contract: the objective, then for each row its left cell and, if it has
// one, its right cell. evaluation_of and first_not_number walk the values in that same order.
std::vector<Value> Evaluator::values_on(TrialSource& source, std::span<const double> point) const {
    std::vector<whatif::TrialInput> inputs;
    inputs.reserve(std::min(point.size(), variables.size()));
    for (std::size_t i = 0; i < point.size() && i < variables.size(); ++i)
        inputs.push_back({sheet, variables[i], whatif::tried_number(point[i])});
    std::vector<whatif::TrialOutput> outputs;
    outputs.reserve(1 + 2 * rows.size());
    outputs.push_back({sheet, objective});
    for (const Row& row : rows) {
        outputs.push_back({sheet, row.lhs});
        if (row.rhs_cell) outputs.push_back({sheet, *row.rhs_cell});
    }
    return source.run(inputs, outputs);
}

// Remembers just the latest point, and only for a source that says its runs repeat; otherwise the
// trial runs again on each call. Nothing is counted here, so the budget is the caller's concern.
std::vector<Value> Evaluator::cell_values(std::span<const double> point) {
    if (!trial.repeats()) return values_on(trial, point);
    if (!last_point || !std::equal(point.begin(), point.end(), last_point->begin(), last_point->end())) {
        last_values = values_on(trial, point);
        last_point.emplace(point.begin(), point.end());
    }
    return last_values;
}

// Names the first cell, in output order, that gives no number at the point, without spending an
// evaluation. A run that returned too few values counts as not a number from there on.
std::optional<CellRef> Evaluator::first_not_number(std::span<const double> point) {
    const std::vector<Value> values = cell_values(point);
    std::size_t next = 0;
    const auto number_at = [&] { return next < values.size() && !std::isnan(evaluated_number(values[next++])); };
    // number_at must be called before objective_var is looked at, because it also steps past the
    // objective's value; swapped, the rows would read one value too early.
    if (!number_at() && !objective_var) return objective;
    for (const Row& row : rows) {
        if (!number_at()) return row.lhs;
        if (row.rhs_cell && !number_at()) return *row.rhs_cell;
    }
    return std::nullopt;
}

// Takes the values in the order values_on asked for them; values that run out read as NaN.
Evaluation Evaluator::evaluation_of(std::span<const Value> values, std::span<const double> point) {
    std::size_t next = 0;
    const auto take = [&] { return next < values.size() ? evaluated_number(values[next++]) : NOT_A_NUMBER; };

    Evaluation result;
    result.objective = take();
    // When the objective is itself a variable, its value is taken from the point, but take() above
    // has still consumed its output.
    if (objective_var) result.objective = *objective_var < point.size() ? point[*objective_var] : NOT_A_NUMBER;
    if (!std::isnan(result.objective)) objective_was_number = true;
    result.residuals.reserve(rows.size());
    result.scales.reserve(rows.size());
    for (const Row& row : rows) {
        const double left = take();
        const double right = row.rhs_cell ? take() : row.rhs_const;
        result.residuals.push_back(left - right);
        // Both sides enter the scale, so a small difference of large numbers is judged by their
        // size: two sides near 1e9 give a scale near 2e9.
        result.scales.push_back(1 + std::abs(left) + std::abs(right));
    }
    return result;
}

// Counts the evaluation even when cell_values answers from its remembered point; an empty result
// means the budget is spent.
std::optional<Evaluation> Evaluator::eval(std::span<const double> point) {
    if (evaluations >= max_evaluations) return std::nullopt;
    ++evaluations;
    return evaluation_of(cell_values(point), point);
}

// Evaluates as many leading points as the budget covers and returns one entry per point, empty
// past that. The remembered point of cell_values is neither used nor changed.
std::vector<std::optional<Evaluation>> Evaluator::eval_each(std::span<const std::vector<double>> points) {
    // The inner min keeps the unsigned subtraction from wrapping if evaluations already exceeds
    // the maximum.
    const std::size_t left = static_cast<std::size_t>(
        std::min<std::uint64_t>(max_evaluations - std::min(evaluations, max_evaluations), points.size()));
    std::vector<std::vector<Value>> values(left);
    // With enough processors, 40 points give 2 shares, so one fork beside this thread, and 64 or
    // more give 4. Fewer than 16 give 0 and make no fork.
    const std::size_t shares =
        std::min<std::size_t>({MAX_SHARES, left / POINTS_A_SHARE, usable_processors()});
    std::vector<std::unique_ptr<TrialSource>> forks;
    for (std::size_t k = 1; k < shares; ++k) {
        auto fork = trial.fork();
        // A source that cannot fork just means fewer threads.
        if (!fork) break;
        forks.push_back(std::move(fork));
    }
    // Each source takes the next point not yet taken, so a thread that starts
    // late or runs slowly leaves its points to the others; this thread runs
    // until every point is taken.
    std::atomic<std::size_t> next{0};
    std::vector<std::exception_ptr> failures(forks.size() + 1);
    const auto run_caught = [&](TrialSource& source, std::size_t k) {
        try {
            // The atomic increment gives each index to one thread, and each result has its own
            // slot, so values needs no lock.
            for (std::size_t i = next++; i < left; i = next++) values[i] = values_on(source, points[i]);
        } catch (...) {
            // An exception must not leave a thread's function, which would end the process. It is
            // kept here and rethrown after the joins; the other sources go on with the remaining
            // points.
            failures[k] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(forks.size());
    try {
        while (threads.size() < forks.size()) {
            const std::size_t k = threads.size();
            // A thread drops its fork itself, in parallel with the others.
            threads.push_back(orlith_core::thread::spawn("solver trials", [&, k] {
                run_caught(*forks[k], k + 1);
                forks[k].reset();
            }));
        }
    } catch (const std::system_error&) {
    }
    // If a thread could not be started, its fork stays idle and the points are still taken, here
    // and by the threads that did start.
    run_caught(trial, 0);
    for (std::thread& thread : threads) thread.join();
    for (const std::exception_ptr& failure : failures)
        if (failure) std::rethrow_exception(failure);

    std::vector<std::optional<Evaluation>> evaluated;
    evaluated.reserve(points.size());
    for (std::size_t i = 0; i < left; ++i) {
        // Counting and evaluation_of wait until the threads are joined, as both change members of
        // the evaluator.
        ++evaluations;
        evaluated.emplace_back(evaluation_of(values[i], points[i]));
    }
    evaluated.resize(points.size());
    return evaluated;
}

// Fits f = c·x + k_f and one such form per row from the start and a unit step in each variable,
// then tests the fit at two more points. A full run costs n + 3 evaluations.
orlith_core::Result<LinearModel, LinearizeFailure> linearize(Evaluator& evaluator, std::span<const double> x0,
                                                             std::span<const double> lower,
                                                             std::span<const double> upper) {
    const std::size_t n = x0.size();
    const auto at_start = evaluator.eval(x0);
    if (!at_start) return LinearizeFailure::Budget;
    const std::size_t m = at_start->residuals.size();
    if (!std::isfinite(at_start->objective) ||
        !std::all_of(at_start->residuals.begin(), at_start->residuals.end(), [](double r) { return std::isfinite(r); }))
        return LinearizeFailure::Error;

    LinearModel linear{std::vector<double>(n), 0, std::vector<std::vector<double>>(m, std::vector<double>(n)),
                       std::vector<double>(m)};
    // The unit steps, then the two test points: the points share one batch, as
    // a trial gives each point's values whatever the order they run in.
    std::vector<std::vector<double>> points(n, std::vector<double>(x0.begin(), x0.end()));
    // A step of 1 makes the difference from the start the coefficient itself, with no division.
    // The steps ignore the bounds.
    for (std::size_t i = 0; i < n; ++i) points[i][i] = x0[i] + 1;
    points.push_back(inner_probe(x0, lower, upper));
    points.emplace_back(n);
    // Moves all variables at once, which shows products that single steps miss. From (0, 0), x·y
    // gives 0 at both unit steps and so c = (0, 0), but −1.36 at (1.7, −0.8).
    for (std::size_t i = 0; i < n; ++i) points.back()[i] = x0[i] + test_offset(i);
    const std::vector<std::optional<Evaluation>> evaluated = evaluator.eval_each(points);
    for (std::size_t i = 0; i < n; ++i) {
        if (!evaluated[i]) return LinearizeFailure::Budget;
        linear.c[i] = evaluated[i]->objective - at_start->objective;
        for (std::size_t j = 0; j < m; ++j) linear.a[j][i] = evaluated[i]->residuals[j] - at_start->residuals[j];
    }
    // The constant is what remains at the start once the linear part is taken off: f = 10 at x = 3
    // with c = 2 gives 4.
    linear.k_f = at_start->objective - dot_product(linear.c, x0);
    for (std::size_t j = 0; j < m; ++j) linear.k[j] = at_start->residuals[j] - dot_product(linear.a[j], x0);

    for (std::size_t t = n; t < points.size(); ++t) {
        const auto& tested = evaluated[t];
        if (!tested) return LinearizeFailure::Budget;
        bool off = off_model(tested->objective, linear.c, linear.k_f, points[t]);
        for (std::size_t j = 0; j < m && !off; ++j)
            off = off_model(tested->residuals[j], linear.a[j], linear.k[j], points[t]);
        if (off) {
            // The test ends at the first point off the model: a later one ran
            // in the batch but is not counted.
            evaluator.evaluations -= static_cast<std::uint64_t>(
                std::count_if(evaluated.begin() + static_cast<std::ptrdiff_t>(t) + 1, evaluated.end(),
                              [](const auto& e) { return e.has_value(); }));
            return LinearizeFailure::Nonlinear;
        }
    }
    return linear;
}

// Judges an evaluated solution against the model row by row, using each row's scale from the
// evaluation; a row without a residual or scale fails.
bool follows_model(const Evaluation& at, const LinearModel& linear, std::span<const double> x) {
    const double f = dot_product(linear.c, x) + linear.k_f;
    if (!agrees(at.objective, f, 1 + std::fabs(at.objective) + std::fabs(f))) return false;
    for (std::size_t j = 0; j < linear.a.size(); ++j) {
        if (j >= at.residuals.size() || j >= at.scales.size()) return false;
        if (!agrees(at.residuals[j], dot_product(linear.a[j], x) + linear.k[j], at.scales[j])) return false;
    }
    return true;
}

LinearProgram linear_program(const LinearModel& linear, std::span<const Row> rows, Goal goal, double target) {
    LinearProgram program;
    // A row says a·x + k compares with 0, so k moves to the right side with its sign turned.
    for (std::size_t j = 0; j < rows.size() && j < linear.a.size(); ++j)
        program.rows.push_back(LpRow{linear.a[j], rows[j].sense, -linear.k[j]});
    const std::size_t n = linear.c.size();
    switch (goal) {
        case Goal::Max:
            // The program minimises, so a maximum is sought as the minimum of −c·x. The constant
            // k_f is left out, as it does not move the optimum.
            for (const double c : linear.c) program.objective.push_back(-c);
            break;
        case Goal::Min: program.objective = linear.c; break;
        case Goal::Value:
            // Reaching a target is a matter of feasibility: the objective is all zeros and an
            // added row demands c·x = target − k_f.
            program.objective.assign(n, 0.0);
            program.rows.push_back(LpRow{linear.c, Sense::Eq, target - linear.k_f});
            break;
    }
    // Room for TABLEAU_PASSES iterations over the largest tableau of the
    // program, (m′ + 1) × (2m′ + 2n + 1) entries, in 64 bits, saturating.
    const std::uint64_t m = program.rows.size();
    const std::uint64_t height = m + 1;
    const std::uint64_t width = 2 * m + 2 * std::uint64_t{n} + 1;
    constexpr std::uint64_t SATURATED = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t cells = orlith_core::num::checked_mul(height, width).value_or(SATURATED);
    const std::uint64_t passes = orlith_core::num::checked_mul(cells, TABLEAU_PASSES).value_or(SATURATED);
    // The floor governs programs up to 100,000 cells. With 200 rows and 300 variables, 201 × 1001
    // = 201,201 cells give about 4.02e9 instead.
    program.work_budget = std::max<std::uint64_t>(2'000'000'000, passes);
    return program;
}

}  // namespace orlith_engine::cmd::solver
