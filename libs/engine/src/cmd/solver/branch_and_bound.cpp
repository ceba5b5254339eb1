#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "orlith_engine/cmd/solver/optimise.h"

namespace orlith_engine::cmd::solver {

namespace {

constexpr double NO_BOUND = std::numeric_limits<double>::infinity();
// A node must beat the incumbent by more than this, relative to 1 + |z*|, to be explored.
constexpr double PRUNE_MARGIN = 1e-9;
// The least magnitude the integer tolerance is taken of, so that z* = 0 still prunes.
constexpr double LEAST_INCUMBENT_MAGNITUDE = 1e-12;

struct SearchNode {
    std::vector<double> lower;
    std::vector<double> upper;
    double bound = -NO_BOUND;  // the parent's relaxation objective: no point below it is in this node
};

struct Incumbent {
    std::vector<double> point;
    double objective = 0;
};

bool not_better(double z, const Incumbent& incumbent, double tolerance) {
    const double z_star = incumbent.objective;
    return z >= z_star - std::max(std::abs(z_star), LEAST_INCUMBENT_MAGNITUDE) * tolerance -
                    PRUNE_MARGIN * (1 + std::abs(z_star));
}

// The integer variable farthest from an integer (the last among equals), or none.
std::optional<std::size_t> branching_variable(const std::vector<double>& x, const std::vector<bool>& integer) {
    std::optional<std::size_t> chosen;
    double farthest = INTEGRALITY;
    for (std::size_t j = 0; j < x.size() && j < integer.size(); ++j) {
        if (!integer[j]) continue;
        const double distance = std::abs(x[j] - std::round(x[j]));
        if (distance > INTEGRALITY && (!chosen || distance >= farthest)) {
            chosen = j;
            farthest = distance;
        }
    }
    return chosen;
}

// Room for variable j in a node whose bound lists are shorter.
void widen_to(SearchNode& node, std::size_t j) {
    if (node.lower.size() <= j) node.lower.resize(j + 1, -NO_BOUND);
    if (node.upper.size() <= j) node.upper.resize(j + 1, NO_BOUND);
}

// The least bound of the nodes still open, the incumbent's objective at most.
double best_bound(const std::vector<SearchNode>& open, const Incumbent& incumbent) {
    double bound = incumbent.objective;
    for (const SearchNode& node : open) bound = std::min(bound, node.bound);
    return bound;
}

}  // namespace

Outcome branch_and_bound(std::span<const double> lower, std::span<const double> upper,
                         const std::vector<bool>& integer, std::size_t node_limit, const Relaxation& relaxation,
                         double integer_tolerance) {
    std::vector<SearchNode> stack;
    stack.push_back({{lower.begin(), lower.end()}, {upper.begin(), upper.end()}});
    bool not_proven = false;
    std::optional<Limit> limit;
    std::size_t nodes = 0;
    std::optional<Incumbent> incumbent;
    while (!stack.empty()) {
        // A node whose parent cannot beat the incumbent needs no relaxation.
        if (incumbent && not_better(stack.back().bound, *incumbent, integer_tolerance)) {
            stack.pop_back();
            continue;
        }
        if (nodes >= node_limit) {
            limit = Limit::Nodes;
            break;
        }
        const Outcome relaxed = relaxation(stack.back().lower, stack.back().upper);
        ++nodes;
        if (std::holds_alternative<Outcome::Unbounded>(relaxed) && nodes == 1) return Outcome::Unbounded{};
        if (const auto* stopped = std::get_if<Outcome::Stopped>(&relaxed)) {
            limit = stopped->limit;  // the node stays open
            break;
        }
        SearchNode node = std::move(stack.back());
        stack.pop_back();
        const auto* solved = std::get_if<Outcome::Solved>(&relaxed);
        if (!solved) continue;
        if (!solved->converged) not_proven = true;
        if (incumbent && not_better(solved->objective, *incumbent, integer_tolerance)) continue;
        const std::optional<std::size_t> j = branching_variable(solved->point, integer);
        if (!j) {
            incumbent = Incumbent{solved->point, solved->objective};
            for (std::size_t i = 0; i < incumbent->point.size() && i < integer.size(); ++i)
                if (integer[i]) incumbent->point[i] = std::round(incumbent->point[i]);
            continue;
        }
        const double v = solved->point[*j];
        widen_to(node, *j);
        node.bound = solved->objective;
        SearchNode down = node;
        down.upper[*j] = std::min(down.upper[*j], std::floor(v));
        SearchNode up = std::move(node);
        up.lower[*j] = std::max(up.lower[*j], std::ceil(v));
        // The child nearer to v is pushed last, so it is explored next.
        if (v - std::floor(v) < 0.5) {
            stack.push_back(std::move(up));
            stack.push_back(std::move(down));
        } else {
            stack.push_back(std::move(down));
            stack.push_back(std::move(up));
        }
    }
    if (incumbent) {
        Outcome::Solved solved{std::move(incumbent->point), incumbent->objective, !limit && !not_proven, limit,
                               std::nullopt};
        if (limit) solved.bound = best_bound(stack, *incumbent);
        return solved;
    }
    if (limit) return Outcome::Stopped{*limit};
    if (not_proven) return Outcome::Stopped{};
    return Outcome::Infeasible{};
}

}  // namespace orlith_engine::cmd::solver
