#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numbers>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "orlith_engine/cmd/solver/methods.h"
#include "point_terms.h"

namespace orlith_engine::cmd::solver {
namespace {

// The search's tolerances and limits; they are its behaviour.
namespace evo {
constexpr std::uint64_t SPLITMIX_INCREMENT = 0x9E3779B97F4A7C15ULL;
constexpr double UNIT_53 = 1.0 / 9007199254740992.0;  // 2^-53
constexpr double SMALLEST_NORMAL = 2.2250738585072014e-308;
constexpr std::uint32_t MIN_POPULATION = 10;
constexpr std::uint32_t MAX_POPULATION = 1000;
constexpr double FEASIBLE = 1e-6;   // × max(1, largest |rhs_const|)
constexpr double OPEN_SIDE = 100;   // an open side of the box lies this far from the start
constexpr double MIN_WIDTH = 1e-9;
constexpr double BLEND_SPAN = 1.5;  // α = 1.5·u − 0.25
constexpr double BLEND_FROM = -0.25;
constexpr double MUTATION_SPREAD = 0.1;  // standard deviation per width
constexpr std::uint32_t MIN_GENERATIONS = 5;
constexpr std::size_t CONVERGED_PERCENT = 99;
constexpr double IMPROVEMENT = 1e-9;
constexpr double FIRST_STEP = 0.01;  // × width, the final search's first step
constexpr double LAST_STEP = 1e-9;   // × max(width, 1)
constexpr int FINAL_ROUNDS = 10000;
}  // namespace evo

constexpr double EVO_INFINITY = std::numeric_limits<double>::infinity();

class Evolution {
public:
    Evolution(EvoSearch& search, const EvoOptions& options)
        : search_(search),
          options_(options),
          size_(std::clamp(options.population, evo::MIN_POPULATION, evo::MAX_POPULATION)),
          stream_(options.seed) {
        width_.reserve(search.lower.size());
        for (std::size_t i = 0; i < search.lower.size(); ++i)
            width_.push_back(std::max(search.upper[i] - search.lower[i], evo::MIN_WIDTH));
    }

    EvoResult run(std::vector<double> start);

private:
    // False when the budget ran out first.
    bool first_population(std::vector<double> start);
    EvoStop generations();
    bool converged() const;
    const Member& tournament();
    void final_search();
    // True when some member replaced the best.
    bool take_better(const std::vector<Member>& members) {
        bool replaced = false;
        for (const Member& member : members)
            if (search_.better(member, best_)) {
                best_ = member;
                replaced = true;
            }
        return replaced;
    }

    EvoSearch& search_;
    const EvoOptions& options_;
    std::size_t size_;
    EvoStream stream_;
    std::vector<double> width_;
    std::vector<Member> population_;
    Member best_;
};

bool Evolution::first_population(std::vector<double> start) {
    population_.reserve(size_);
    search_.repair(start);
    auto first = search_.score(std::move(start));
    if (!first) return false;
    population_.push_back(std::move(*first));
    while (population_.size() < size_) {
        std::vector<double> point(search_.lower.size());
        for (std::size_t i = 0; i < point.size(); ++i)
            point[i] = search_.lower[i] + stream_.uniform() * (search_.upper[i] - search_.lower[i]);
        search_.repair(point);
        auto member = search_.score(std::move(point));
        if (!member) return false;
        population_.push_back(std::move(*member));
    }
    return true;
}

bool Evolution::converged() const {
    const double spread = options_.convergence * std::max(std::fabs(best_.objective), 1.0);
    std::size_t close = 0;
    for (const Member& member : population_)
        if (search_.feasible(member) && std::fabs(member.objective - best_.objective) <= spread) ++close;
    return close * 100 >= size_ * evo::CONVERGED_PERCENT;
}

const Member& Evolution::tournament() {
    const std::size_t a = stream_.index(size_);
    const std::size_t b = stream_.index(size_);
    return search_.better(population_[b], population_[a]) ? population_[b] : population_[a];
}

EvoStop Evolution::generations() {
    std::uint64_t generation = 0;
    std::uint64_t improved_at = 0;
    std::vector<Member> next;
    next.reserve(size_);
    for (;;) {
        if (search_.feasible(best_) && generation >= evo::MIN_GENERATIONS && converged()) return EvoStop::Converged;
        if (generation - improved_at >= options_.stall_generations) return EvoStop::Stalled;
        next.clear();
        next.push_back(best_);
        while (next.size() < size_) {
            const std::vector<double>& p1 = tournament().point;
            const std::vector<double>& p2 = tournament().point;
            std::vector<double> child(std::min({p1.size(), p2.size(), width_.size()}));
            for (std::size_t i = 0; i < child.size(); ++i) {
                const double alpha = evo::BLEND_SPAN * stream_.uniform() + evo::BLEND_FROM;
                child[i] = p1[i] + alpha * (p2[i] - p1[i]);
                if (options_.mutation_rate > stream_.uniform())
                    child[i] += stream_.normal() * evo::MUTATION_SPREAD * width_[i];
            }
            search_.repair(child);
            auto member = search_.score(std::move(child));
            if (!member) return EvoStop::Budget;
            next.push_back(std::move(*member));
        }
        ++generation;
        const bool was_feasible = search_.feasible(best_);
        const double was = best_.objective;
        // A new best is progress while the best is infeasible, or when it lowers the objective noticeably.
        if (take_better(next) &&
            (!was_feasible || was - best_.objective > evo::IMPROVEMENT * std::max(std::fabs(was), 1.0)))
            improved_at = generation;
        std::swap(population_, next);
    }
}

void Evolution::final_search() {
    std::vector<double> step(width_.size());
    for (std::size_t i = 0; i < step.size(); ++i) step[i] = evo::FIRST_STEP * width_[i];
    const std::size_t n = std::min(step.size(), search_.integer.size());
    for (int round = 0; round < evo::FINAL_ROUNDS; ++round) {
        bool open = false;
        for (std::size_t i = 0; i < n; ++i)
            if (!search_.integer[i] && step[i] > evo::LAST_STEP * std::max(width_[i], 1.0)) open = true;
        if (!open) return;
        bool moved = false;
        for (std::size_t r = 0; r < n; ++r) {
            if (search_.integer[r]) continue;
            for (const double direction : {1.0, -1.0}) {
                std::vector<double> point = best_.point;
                point[r] += direction * step[r];
                search_.repair(point);
                if (point == best_.point) continue;
                auto member = search_.score(std::move(point));
                if (!member) return;
                if (search_.better(*member, best_)) {
                    best_ = std::move(*member);
                    moved = true;
                    break;
                }
            }
        }
        if (!moved)
            for (double& s : step) s /= 2;
    }
}

EvoResult Evolution::run(std::vector<double> start) {
    const bool complete = first_population(std::move(start));
    if (population_.empty()) return {Outcome::Stopped{}, EvoStop::Budget};
    best_ = population_.front();
    take_better(population_);
    const EvoStop stop = complete ? generations() : EvoStop::Budget;
    final_search();
    if (search_.feasible(best_))
        return {Outcome::Solved{best_.point, best_.objective, stop != EvoStop::Budget}, stop};
    if (stop == EvoStop::Budget) return {Outcome::Stopped{}, stop};
    return {Outcome::Infeasible{}, stop};
}

}  // namespace

std::uint64_t EvoStream::draw() {
    state_ += evo::SPLITMIX_INCREMENT;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

double EvoStream::uniform() { return static_cast<double>(draw() >> 11) * evo::UNIT_53; }

std::size_t EvoStream::index(std::size_t size) { return static_cast<std::size_t>(draw() % size); }

double EvoStream::normal() {
    const double u3 = uniform();
    const double u4 = uniform();
    return std::cos(2 * std::numbers::pi * u4) * std::sqrt(-2 * std::log(std::max(u3, evo::SMALLEST_NORMAL)));
}

EvoSearch::EvoSearch(Evaluator& evaluator_in, Goal goal_in, double target_in, std::vector<double> lower_in,
                     std::vector<double> upper_in, std::vector<bool> integer_in)
    : evaluator(evaluator_in),
      goal(goal_in),
      target(target_in),
      senses(terms::senses_of(evaluator_in.rows)),
      lower(std::move(lower_in)),
      upper(std::move(upper_in)),
      integer(std::move(integer_in)),
      tolerance(evo::FEASIBLE * terms::feasibility_scale(evaluator_in.rows)) {}

std::optional<Member> EvoSearch::score(std::vector<double> point) {
    const auto evaluation = evaluator.eval(point);
    if (!evaluation) return std::nullopt;
    double objective = terms::minimised(goal, target, evaluation->objective);
    if (!std::isfinite(objective)) objective = EVO_INFINITY;
    double violation = 0;
    bool all_finite = true;
    const std::vector<double>& residuals = evaluation->residuals;
    for (std::size_t j = 0; j < std::min(residuals.size(), senses.size()); ++j) {
        const double g = terms::row_value(residuals[j], senses[j]);
        if (!std::isfinite(g)) all_finite = false;
        if (!std::isnan(g)) violation = std::max(violation, terms::row_violation(g, senses[j]));
    }
    if (!all_finite || !std::isfinite(violation)) violation = EVO_INFINITY;
    return Member{std::move(point), objective, violation};
}

void EvoSearch::repair(std::span<double> point) const {
    const std::size_t n = std::min({point.size(), lower.size(), upper.size()});
    for (std::size_t i = 0; i < n; ++i) {
        double& x = point[i];
        x = std::isfinite(x) ? std::clamp(x, lower[i], upper[i]) : lower[i];
        if (i < integer.size() && integer[i])
            x = std::clamp(std::round(x), std::ceil(lower[i]), std::floor(upper[i]));
    }
}

bool EvoSearch::better(const Member& c, const Member& b) const {
    const bool c_feasible = feasible(c);
    const bool b_feasible = feasible(b);
    if (c_feasible != b_feasible) return c_feasible;
    if (c_feasible) return c.objective < b.objective;
    return c.violation < b.violation;
}

EvoResult evolutionary(Evaluator& evaluator, const EvoOptions& options, Goal goal, std::span<const double> start,
                       std::span<const double> lower, std::span<const double> upper,
                       const std::vector<bool>& integer, double target) {
    const std::size_t n = std::min(lower.size(), upper.size());
    std::vector<double> point(n, 0.0);
    std::copy_n(start.begin(), std::min(n, start.size()), point.begin());
    terms::clamp_into(point, lower, upper);
    std::vector<double> box_lower(n), box_upper(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A start that is not a number centres an open side on 0.
        const double centre = std::isfinite(point[i]) ? point[i] : 0;
        box_lower[i] = std::isfinite(lower[i]) ? lower[i] : centre - evo::OPEN_SIDE;
        box_upper[i] = std::isfinite(upper[i]) ? upper[i] : centre + evo::OPEN_SIDE;
        const bool whole = i < integer.size() && integer[i];
        if (box_lower[i] > box_upper[i] || (whole && std::ceil(box_lower[i]) > std::floor(box_upper[i])))
            return {Outcome::Infeasible{}, std::nullopt};
    }
    std::vector<bool> flags(n, false);
    for (std::size_t i = 0; i < std::min(n, integer.size()); ++i) flags[i] = integer[i];
    EvoSearch search(evaluator, goal, target, std::move(box_lower), std::move(box_upper), std::move(flags));
    return Evolution(search, options).run(std::move(point));
}

}  // namespace orlith_engine::cmd::solver
