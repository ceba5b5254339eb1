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
// How far below a whole number a relaxation's objective may lie by rounding
// and still count as that number, relative to |z| and at least 1.
constexpr double INTEGRAL_BOUND_SLACK = 1e-6;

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

// The variable when its value lies strictly inside the node's bounds, so that
// both children are smaller than the node; a value past a bound by rounding
// would branch into the same node again.
std::optional<std::size_t> inside_node(std::optional<std::size_t> j, const std::vector<double>& x,
                                       const SearchNode& node) {
    if (!j || *j >= x.size()) return std::nullopt;
    const double lower = *j < node.lower.size() ? node.lower[*j] : -NO_BOUND;
    const double upper = *j < node.upper.size() ? node.upper[*j] : NO_BOUND;
    if (!(lower < x[*j] && x[*j] < upper)) return std::nullopt;
    return j;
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
                         double integer_tolerance, bool integral_objective, const Heuristic& heuristic,
                         const RoundingCheck& rounding) {
    // A node's bound, raised to the next whole number when every integer point's objective is one.
    const auto rounded = [integral_objective](double bound) {
        if (!integral_objective || !std::isfinite(bound)) return bound;
        return std::ceil(bound - INTEGRAL_BOUND_SLACK * std::max(1.0, std::abs(bound)));
    };
    // The open nodes, least bound first; the search dives into the nearer
    // child of each branching and takes the least bound when a dive ends, so
    // the proof moves the bound while the dives find incumbents.
    const auto by_bound = [](const SearchNode& a, const SearchNode& b) { return a.bound > b.bound; };
    std::vector<SearchNode> open;
    std::optional<SearchNode> dive = SearchNode{{lower.begin(), lower.end()}, {upper.begin(), upper.end()}};
    const auto next_node = [&] {
        if (dive) {
            SearchNode node = std::move(*dive);
            dive.reset();
            return node;
        }
        std::pop_heap(open.begin(), open.end(), by_bound);
        SearchNode node = std::move(open.back());
        open.pop_back();
        return node;
    };
    const auto keep_open = [&](SearchNode node) {
        open.push_back(std::move(node));
        std::push_heap(open.begin(), open.end(), by_bound);
    };
    bool not_proven = false;
    std::optional<Limit> limit;
    std::size_t nodes = 0;
    std::optional<Incumbent> incumbent;
    while (dive || !open.empty()) {
        SearchNode node = next_node();
        // A node whose parent cannot beat the incumbent needs no relaxation.
        if (incumbent && not_better(rounded(node.bound), *incumbent, integer_tolerance)) continue;
        if (nodes >= node_limit) {
            limit = Limit::Nodes;
            keep_open(std::move(node));
            break;
        }
        const Outcome relaxed = relaxation(node.lower, node.upper);
        ++nodes;
        if (std::holds_alternative<Outcome::Unbounded>(relaxed) && nodes == 1) return Outcome::Unbounded{};
        if (const auto* stopped = std::get_if<Outcome::Stopped>(&relaxed)) {
            limit = stopped->limit;
            keep_open(std::move(node));
            break;
        }
        const auto* solved = std::get_if<Outcome::Solved>(&relaxed);
        if (!solved) continue;
        if (!solved->converged) not_proven = true;
        if (incumbent && not_better(rounded(solved->objective), *incumbent, integer_tolerance)) continue;
        std::optional<std::size_t> j = branching_variable(solved->point, integer);
        if (!j && rounding) j = inside_node(rounding(solved->point), solved->point, node);
        if (!j) {
            incumbent = Incumbent{solved->point, solved->objective};
            for (std::size_t i = 0; i < incumbent->point.size() && i < integer.size(); ++i)
                if (integer[i]) incumbent->point[i] = std::round(incumbent->point[i]);
            continue;
        }
        if (heuristic) {
            std::optional<Outcome::Solved> found = heuristic(solved->point, node.lower, node.upper);
            if (found && (!incumbent || found->objective < incumbent->objective))
                incumbent = Incumbent{std::move(found->point), found->objective};
            if (incumbent && not_better(rounded(solved->objective), *incumbent, integer_tolerance)) continue;
        }
        const double v = solved->point[*j];
        widen_to(node, *j);
        node.bound = solved->objective;
        SearchNode down = node;
        down.upper[*j] = std::min(down.upper[*j], std::floor(v));
        SearchNode up = std::move(node);
        up.lower[*j] = std::max(up.lower[*j], std::ceil(v));
        // The child nearer to v is explored next.
        const bool down_first = v - std::floor(v) < 0.5;
        keep_open(down_first ? std::move(up) : std::move(down));
        dive = down_first ? std::move(down) : std::move(up);
    }
    if (incumbent) {
        Outcome::Solved solved{std::move(incumbent->point), incumbent->objective, !limit && !not_proven, limit,
                               std::nullopt};
        if (limit) solved.bound = std::min(rounded(best_bound(open, *incumbent)), incumbent->objective);
        return solved;
    }
    if (limit) return Outcome::Stopped{*limit};
    if (not_proven) return Outcome::Stopped{};
    return Outcome::Infeasible{};
}

}  // namespace orlith_engine::cmd::solver
