/*
 * Times the matrix functions and SUMPRODUCT by calling them directly, without the registry's
 * lookup or call. random_matrix builds the operands from fixed seeds before run starts its loop,
 * so only the arithmetic on ready arrays is measured.
 */
#include <benchmark/benchmark.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "orlith_functions/math/array_sums.h"
#include "orlith_functions/math/matrix.h"
#include "no_ctx.h"

using namespace orlith_functions;
using orlith_core::value::Array;
using orlith_core::value::Value;

namespace {

// A rows x cols array of pseudo-random numbers in [-1, 1), none of them 0.
Value random_matrix(std::size_t rows, std::size_t cols, std::uint64_t seed) {
    std::vector<Value> data;
    data.reserve(rows * cols);
    for (std::size_t i = 0; i < rows * cols; ++i) {
        // A seed of 0 would stay 0 and fill the matrix with one value. Two operands of one
        // benchmark take different seeds so that they differ.
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        // The quotient lies in [0, 2) in steps of 2^-52. The double nearest 0.999 is an odd
        // multiple of 2^-53, so the difference cannot be exactly 0.
        data.push_back(Value::number(static_cast<double>(seed >> 11) / 4503599627370496.0 - 0.999));
    }
    return Value::from(*Array::make(rows, cols, std::move(data)));
}

void run(benchmark::State& state, Fn fn, std::vector<Arg> args) {
    NoCtx ctx;
    for (auto _ : state) benchmark::DoNotOptimize(fn(args, ctx));
}

void BM_Mmult500(benchmark::State& state) {
    // 500 x 500 x 500 makes 125,000,000 multiply-adds, a sixteenth of the bound below.
    run(state, math::mmult, {{random_matrix(500, 500, 1), true}, {random_matrix(500, 500, 2), true}});
}
BENCHMARK(BM_Mmult500)->Unit(benchmark::kMillisecond);

// 2,000 x 1,000 times 1,000 x 1,000: exactly the 2,000,000,000 multiply-adds allowed.
void BM_MmultAtBound(benchmark::State& state) {
    run(state, math::mmult, {{random_matrix(2000, 1000, 3), true}, {random_matrix(1000, 1000, 4), true}});
}
// A fixed count of one keeps the library from repeating so long a product.
BENCHMARK(BM_MmultAtBound)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Mdeterm500(benchmark::State& state) { run(state, math::mdeterm, {{random_matrix(500, 500, 5), true}}); }
BENCHMARK(BM_Mdeterm500)->Unit(benchmark::kMillisecond);

void BM_Minverse500(benchmark::State& state) { run(state, math::minverse, {{random_matrix(500, 500, 6), true}}); }
BENCHMARK(BM_Minverse500)->Unit(benchmark::kMillisecond);

void BM_SumproductMillion(benchmark::State& state) {
    run(state, math::sumproduct, {{random_matrix(1000, 1000, 7), true}, {random_matrix(1000, 1000, 8), true}});
}
BENCHMARK(BM_SumproductMillion)->Unit(benchmark::kMillisecond);

}  // namespace
