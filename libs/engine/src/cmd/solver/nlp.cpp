#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/solver/methods.h"
#include "point_terms.h"

namespace orlith_engine::cmd::solver {
namespace {

// The method's tolerances and limits; they are its behaviour.
namespace grg {
constexpr double DIFFERENCE_STEP = 1e-6;  // × max(|x_i|, 1)
constexpr double START_PENALTY = 10;
constexpr double PENALTY_GROWTH = 10;
constexpr double MAX_PENALTY = 1e10;
constexpr double SLOW_FALL = 0.25;  // the violation fell by less than a factor 4
constexpr int OUTER_ITERATIONS = 40;
constexpr int INNER_STEPS = 500;
constexpr int LINE_TRIALS = 40;
constexpr double LINE_SHRINK = 0.25;
constexpr double SUFFICIENT_DECREASE = 1e-4;
constexpr double MIN_STEP_LENGTH = 1e-12;
constexpr double MAX_STEP_LENGTH = 1e12;
constexpr double STEP_GROWTH = 4;  // when the spectral length is not positive
constexpr double STALL_STEP = 1e-10;
constexpr double STALL_DECREASE = 1e-13;
constexpr int STALLS_IN_A_ROW = 3;
constexpr double UNBOUNDED = 1e15;
constexpr double FEASIBLE = 1e-6;          // × S: converged
constexpr double OUTER_CONVERGED = 0.01;   // × the feasibility tolerance
constexpr double NEARLY_FEASIBLE = 10;     // × the feasibility tolerance: solved, not converged
constexpr double STATIONARY = 1e-4;        // × (1 + |F|): the largest free partial derivative of L, per unit of x
constexpr int MORE_ROUNDS = 10;            // of the outer loop, from where it ended short of a first-order point
}  // namespace grg

constexpr double GRG_INFINITY = std::numeric_limits<double>::infinity();

// One evaluated point of the search.
struct GrgPoint {
    std::vector<double> x;
    double f = 0;  // the minimised objective F
    std::vector<double> g;
    double lagrangian = 0;
};

class Grg {
public:
    Grg(Evaluator& evaluator, std::span<const double> lower, std::span<const double> upper, double target, Goal goal)
        : evaluator_(evaluator),
          lower_(lower),
          upper_(upper),
          target_(target),
          goal_(goal),
          senses_(terms::senses_of(evaluator.rows)),
          multipliers_(evaluator.rows.size(), 0.0) {}

    Outcome run(std::span<const double> start);

private:
    enum class InnerEnd { Normal, StepLimit, Budget, Unbounded };

    std::optional<GrgPoint> evaluate(std::vector<double> x) {
        auto evaluation = evaluator_.eval(x);
        if (!evaluation) return std::nullopt;
        GrgPoint point{std::move(x), terms::minimised(goal_, target_, evaluation->objective),
                       terms::row_values(evaluation->residuals, senses_), 0};
        point.lagrangian = lagrangian(point.f, point.g);
        return point;
    }

    double lagrangian(double f, std::span<const double> g) const {
        double sum = f;
        const std::size_t m = std::min(g.size(), multipliers_.size());
        for (std::size_t j = 0; j < m; ++j) {
            const double lambda = multipliers_[j];
            if (senses_[j] == Sense::Eq) {
                sum += lambda * g[j] + penalty_ / 2 * g[j] * g[j];
            } else {
                const double shifted = std::max(lambda + penalty_ * g[j], 0.0);
                sum += (shifted * shifted - lambda * lambda) / (2 * penalty_);
            }
        }
        return sum;
    }

    // Rows whose value is not a number do not count.
    double violation(std::span<const double> g) const {
        double v = 0;
        for (std::size_t j = 0; j < g.size(); ++j)
            if (!std::isnan(g[j])) v = std::max(v, terms::row_violation(g[j], senses_[j]));
        return v;
    }

    double lower_bound(std::size_t i) const { return i < lower_.size() ? lower_[i] : -GRG_INFINITY; }
    double upper_bound(std::size_t i) const { return i < upper_.size() ? upper_[i] : GRG_INFINITY; }

    // Partial derivatives of L by differences, central inside the box and
    // one-sided at a bound; none when the budget ran out.
    std::optional<std::vector<double>> gradient(const std::vector<double>& x) {
        std::vector<double> derivative(x.size(), 0.0);
        std::vector<double> probe = x;
        for (std::size_t i = 0; i < x.size(); ++i) {
            const double h = grg::DIFFERENCE_STEP * std::max(std::fabs(x[i]), 1.0);
            const double below = lower_bound(i) <= x[i] - h ? x[i] - h : x[i];
            const double above = x[i] + h <= upper_bound(i) ? x[i] + h : x[i];
            if (!(below < above)) continue;
            probe[i] = below;
            const auto low = evaluate(probe);
            if (!low) return std::nullopt;
            probe[i] = above;
            const auto high = evaluate(probe);
            if (!high) return std::nullopt;
            probe[i] = x[i];
            const double quotient = (high->lagrangian - low->lagrangian) / (above - below);
            derivative[i] = std::isfinite(quotient) ? quotient : 0;
        }
        return derivative;
    }

    bool budget_spent() const { return evaluator_.evaluations >= evaluator_.max_evaluations; }

    InnerEnd minimise(std::vector<double>& grad, std::span<const double> start);
    void update_outer(bool inner_normal, bool& converged);
    bool stationary();
    bool first_order(bool converged);
    bool outer_loop(std::span<const double> start);
    Outcome result(bool at_first_order);

    Evaluator& evaluator_;
    std::span<const double> lower_;
    std::span<const double> upper_;
    double target_;
    Goal goal_;
    std::vector<Sense> senses_;
    std::vector<double> multipliers_;
    double penalty_ = grg::START_PENALTY;
    double step_length_ = 1;
    double previous_violation_ = 0;
    double unbounded_limit_ = 0;
    GrgPoint current_;
    bool budget_stopped_ = false;
    bool unbounded_ = false;
    bool started_ = false;  // the first step's length is set
    bool budget_note_ = false;  // an accepted trial used up the budget
};

std::vector<double> difference(std::span<const double> a, std::span<const double> b) {
    std::vector<double> out(std::min(a.size(), b.size()));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = a[i] - b[i];
    return out;
}

double dot(std::span<const double> a, std::span<const double> b) {
    double sum = 0;
    for (std::size_t i = 0; i < std::min(a.size(), b.size()); ++i) sum += a[i] * b[i];
    return sum;
}

double largest_magnitude(std::span<const double> values) {
    double largest = 0;
    for (double value : values) largest = std::max(largest, std::fabs(value));
    return largest;
}

Grg::InnerEnd Grg::minimise(std::vector<double>& grad, std::span<const double> start) {
    int stalls = 0;
    for (int step = 0; step < grg::INNER_STEPS; ++step) {
        std::optional<GrgPoint> accepted;
        double length = step_length_;
        for (int trial = 0; trial < grg::LINE_TRIALS; ++trial) {
            std::vector<double> x(current_.x.size());
            for (std::size_t i = 0; i < x.size(); ++i) x[i] = current_.x[i] - length * grad[i];
            terms::clamp_into(x, lower_, upper_);
            auto point = evaluate(std::move(x));
            if (!point) return InnerEnd::Budget;
            const double decrease = dot(grad, difference(current_.x, point->x));
            if (std::isfinite(point->lagrangian) &&
                point->lagrangian <= current_.lagrangian - grg::SUFFICIENT_DECREASE * decrease) {
                accepted = std::move(point);
                break;
            }
            length *= grg::LINE_SHRINK;
        }
        if (!accepted) return budget_spent() ? InnerEnd::Budget : InnerEnd::Normal;

        if (budget_spent()) budget_note_ = true;
        if (std::fabs(accepted->f) > unbounded_limit_) return InnerEnd::Unbounded;
        for (std::size_t i = 0; i < std::min(start.size(), accepted->x.size()); ++i)
            if (std::fabs(accepted->x[i]) > grg::UNBOUNDED * (std::fabs(start[i]) + 1)) return InnerEnd::Unbounded;

        const std::vector<double> s = difference(accepted->x, current_.x);
        const bool stalled =
            largest_magnitude(s) <= grg::STALL_STEP * std::max(1.0, largest_magnitude(accepted->x)) ||
            std::fabs(current_.lagrangian - accepted->lagrangian) <=
                grg::STALL_DECREASE * (1 + std::fabs(current_.lagrangian));
        stalls = stalled ? stalls + 1 : 0;
        current_ = std::move(*accepted);
        if (stalls >= grg::STALLS_IN_A_ROW) return budget_note_ ? InnerEnd::Budget : InnerEnd::Normal;

        auto next = gradient(current_.x);
        if (!next) return InnerEnd::Budget;
        const std::vector<double> y = difference(*next, grad);
        const double sy = dot(s, y);
        step_length_ = sy > 0 ? std::clamp(dot(s, s) / sy, grg::MIN_STEP_LENGTH, grg::MAX_STEP_LENGTH)
                              : std::min(grg::STEP_GROWTH * length, grg::MAX_STEP_LENGTH);
        grad = std::move(*next);
        if (largest_magnitude(grad) == 0) return budget_note_ ? InnerEnd::Budget : InnerEnd::Normal;
    }
    return budget_note_ ? InnerEnd::Budget : InnerEnd::StepLimit;
}

void Grg::update_outer(bool inner_normal, bool& converged) {
    const double v = violation(current_.g);
    const double tolerance = grg::FEASIBLE * terms::feasibility_scale(evaluator_.rows);
    if (senses_.empty() && inner_normal) {
        converged = true;
        return;
    }
    for (std::size_t j = 0; j < std::min(multipliers_.size(), current_.g.size()); ++j) {
        multipliers_[j] += penalty_ * current_.g[j];
        if (senses_[j] != Sense::Eq) multipliers_[j] = std::max(multipliers_[j], 0.0);
    }
    if (v > grg::SLOW_FALL * previous_violation_) penalty_ = std::min(grg::PENALTY_GROWTH * penalty_, grg::MAX_PENALTY);
    if (inner_normal && v <= grg::OUTER_CONVERGED * tolerance) {
        converged = true;
        return;
    }
    previous_violation_ = v;
}

// First-order conditions at the current point: no partial derivative of L
// that the bounds leave free to act, each measured over the variable's scale.
bool Grg::stationary() {
    current_.lagrangian = lagrangian(current_.f, current_.g);
    const auto grad = gradient(current_.x);
    if (!grad) return false;
    const double tolerance = grg::STATIONARY * (1 + std::fabs(current_.f));
    for (std::size_t i = 0; i < grad->size(); ++i) {
        const double x = current_.x[i];
        const double h = grg::DIFFERENCE_STEP * std::max(std::fabs(x), 1.0);
        const double d = (*grad)[i];
        if (d > 0 && x - h < lower_bound(i)) continue;  // held at its lower bound
        if (d < 0 && x + h > upper_bound(i)) continue;  // held at its upper bound
        if (std::fabs(d) * std::max(std::fabs(x), 1.0) > tolerance) return false;
    }
    return true;
}

Outcome Grg::result(bool at_first_order) {
    const double v = violation(current_.g);
    const double tolerance = grg::FEASIBLE * terms::feasibility_scale(evaluator_.rows);
    if (v > grg::NEARLY_FEASIBLE * tolerance) {
        if (budget_stopped_) return Outcome::Stopped{};
        return Outcome::Infeasible{};
    }
    if (budget_stopped_) return Outcome::Solved{current_.x, current_.f, false, Limit::Evaluations};
    return Outcome::Solved{current_.x, current_.f, at_first_order};
}

bool Grg::first_order(bool converged) {
    const double tolerance = grg::FEASIBLE * terms::feasibility_scale(evaluator_.rows);
    return (converged || violation(current_.g) <= tolerance) && stationary();
}

// The rounds of the outer loop from the current point; true when they converged.
bool Grg::outer_loop(std::span<const double> start) {
    bool converged = false;
    for (int outer = 0; outer < grg::OUTER_ITERATIONS && !converged; ++outer) {
        current_.lagrangian = lagrangian(current_.f, current_.g);
        auto grad = gradient(current_.x);
        if (!grad) {
            budget_stopped_ = true;
            break;
        }
        if (!started_) {
            started_ = true;
            const double largest = largest_magnitude(*grad);
            step_length_ = largest > 0 ? 1 / largest : 1;
        }
        const InnerEnd end = minimise(*grad, start);
        if (end == InnerEnd::Unbounded) {
            unbounded_ = true;
            break;
        }
        if (end == InnerEnd::Budget) {
            budget_stopped_ = true;
            break;
        }
        update_outer(end == InnerEnd::Normal, converged);
    }
    return converged;
}

Outcome Grg::run(std::span<const double> start) {
    std::vector<double> x(start.begin(), start.end());
    terms::clamp_into(x, lower_, upper_);
    auto first = evaluate(std::move(x));
    if (!first) return Outcome::Stopped{};
    if (!std::isfinite(first->f)) return Outcome::Infeasible{};
    current_ = std::move(*first);
    previous_violation_ = violation(current_.g);
    unbounded_limit_ = grg::UNBOUNDED * (std::fabs(current_.f) + 1);

    // A loop that ended short of a first-order point, with evaluations left,
    // goes on from there: stopping would blame a limit nothing reached.
    bool at_first_order = false;
    for (int round = 0; round <= grg::MORE_ROUNDS && !at_first_order; ++round) {
        const bool converged = outer_loop(start);
        if (unbounded_ || budget_stopped_) break;
        at_first_order = first_order(converged);
    }
    if (unbounded_) return Outcome::Unbounded{};
    return result(at_first_order);
}

}  // namespace

Outcome nlp(Evaluator& evaluator, std::span<const double> start, std::span<const double> lower,
            std::span<const double> upper, double target, Goal goal) {
    return Grg(evaluator, lower, upper, target, goal).run(start);
}

}  // namespace orlith_engine::cmd::solver
