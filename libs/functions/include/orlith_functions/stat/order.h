#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// Order statistics: k-th elements, ranks, percentiles, quartiles, percent ranks
// and frequency counts. Lists given by value are reordered.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// The ceil(k)-th largest or smallest number; ceil(k) outside 1..n is #NUM!.
ErrorOr<double> kth(std::vector<double> list, bool largest, double k);
// Interpolated percentiles; p outside [0, 1] (inclusive), outside (0, 1) or
// falling outside the data (exclusive), and an empty list, are #NUM!.
ErrorOr<double> percentile_inc(std::vector<double> list, double p);
ErrorOr<double> percentile_exc(std::vector<double> list, double p);
// quart truncated toward zero must lie in 0..4 (inclusive) or 1..3 (exclusive).
ErrorOr<double> quartile_inc(std::vector<double> list, double quart);
ErrorOr<double> quartile_exc(std::vector<double> list, double quart);

// RANK.EQ (average false) and RANK.AVG (average true) of (number, ref, [order]).
ErrorOr<double> rank_impl(std::span<const Arg> args, bool average);
// PERCENTRANK.INC and .EXC of (array, x, [significance]), truncated to the digits.
ErrorOr<double> percentrank_impl(std::span<const Arg> args, bool exclusive);
// The count of data numbers in each bin, in the bins' given order, then those
// above every bin: a number goes to the first bin, in ascending stable order of
// bin values, that is at least the number.
std::vector<std::size_t> frequency(std::span<const double> data, std::span<const double> bins);

Value large(std::span<const Arg> args, Ctx& ctx);
Value small(std::span<const Arg> args, Ctx& ctx);
Value rank_eq(std::span<const Arg> args, Ctx& ctx);
Value rank_avg(std::span<const Arg> args, Ctx& ctx);
Value percentile_inc(std::span<const Arg> args, Ctx& ctx);
Value percentile_exc(std::span<const Arg> args, Ctx& ctx);
Value quartile_inc(std::span<const Arg> args, Ctx& ctx);
Value quartile_exc(std::span<const Arg> args, Ctx& ctx);
Value percentrank_inc(std::span<const Arg> args, Ctx& ctx);
Value percentrank_exc(std::span<const Arg> args, Ctx& ctx);
Value frequency(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::stat
