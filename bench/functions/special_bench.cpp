/*
 * Times two special functions on their own, outside the registry. Each benchmark walks a small
 * table of arguments and starts again at its end, so successive calls get different input.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <vector>

#include "orlith_functions/special.h"

namespace special = orlith_functions::special;

namespace {

// Probabilities across both tails and the centre.
std::vector<double> probabilities() {
    std::vector<double> ps;
    // 0 and 1 are left out because the inverse normal is infinite there. With the two extreme
    // tails added, the table holds 1001 points.
    for (int i = 1; i < 1000; ++i) ps.push_back(i / 1000.0);
    ps.push_back(1e-10);
    ps.push_back(1 - 1e-10);
    return ps;
}

void BM_NormInv(benchmark::State& state) {
    const std::vector<double> ps = probabilities();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(special::norm_inv(ps[i]));
        // Wraps by comparison, as 1001 is not a power of two and a bit mask would skip entries.
        i = i + 1 == ps.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_NormInv);

// Typical arguments of the beta and F distributions and the t test.
void BM_RegIncBeta(benchmark::State& state) {
    struct Point {
        double x, a, b;
    };
    // The points lie on both sides of the mean a / (a + b): 0.3 is just above 2/7, while 0.7 is
    // below 10/13.
    const Point points[] = {{0.3, 2, 5}, {0.7, 10, 3}, {0.5, 0.5, 0.5}, {0.2, 15, 20}, {0.9, 4.5, 30}, {0.05, 1, 8}};
    std::size_t i = 0;
    for (auto _ : state) {
        const Point& p = points[i];
        benchmark::DoNotOptimize(special::reg_inc_beta(p.x, p.a, p.b));
        i = i + 1 == std::size(points) ? 0 : i + 1;
    }
}
BENCHMARK(BM_RegIncBeta);

}  // namespace
