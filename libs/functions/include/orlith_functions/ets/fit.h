#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace orlith_functions::ets {

// A fitted model: the states after the last observation, the one-step errors
// of the final pass and the parameters, beta relative to alpha (the trend moves
// by alpha * beta times the error).
struct Fit {
    std::vector<double> seasonal;  // by phase t mod season
    double level = 0;
    double trend = 0;
    double sse = 0;
    std::vector<double> errors;
    double alpha = 0;
    double beta = 0;
    double gamma = 0;
    std::size_t season = 0;
    std::size_t length = 0;
};

// The states the recursion starts from.
struct Initial {
    double level = 0;
    double trend = 0;
    std::vector<double> seasonal;
};

struct Parameters {
    double alpha = 0;
    double beta = 0;
    double gamma = 0;
};

Initial initial_states(std::span<const double> values, std::size_t m);
// The sum of squared one-step errors, +inf when not finite.
double objective(std::span<const double> values, const Initial& initial, const Parameters& parameters);
// Grid search, then Nelder-Mead from its best point; never fails.
Fit fit(std::span<const double> values, std::size_t n, std::size_t m);

}  // namespace orlith_functions::ets
