#pragma once

#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// Summaries of a list of numbers: means, spreads, shape, extremes, median, modes
// and counts. Sums run one term at a time in collection order, and deviations
// are always taken from the mean in a second pass.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// The median; the list is reordered. An empty list is #NUM!.
ErrorOr<double> median(std::vector<double> list);
// The most frequent values in order of first appearance; empty when none repeats.
std::vector<double> modes(std::span<const double> list);
// The sample variance; fewer than two numbers is #DIV/0!.
ErrorOr<double> var_s(std::span<const double> list);
// Sample skewness and excess kurtosis: #DIV/0! below three (four) numbers or
// with no spread, #NUM! when the result overflows.
ErrorOr<double> skew_of(std::span<const double> list);
ErrorOr<double> kurt_of(std::span<const double> list);

Value average(std::span<const Arg> args, Ctx& ctx);
Value averagea(std::span<const Arg> args, Ctx& ctx);
Value geomean(std::span<const Arg> args, Ctx& ctx);
Value harmean(std::span<const Arg> args, Ctx& ctx);
Value trimmean(std::span<const Arg> args, Ctx& ctx);

Value var_s(std::span<const Arg> args, Ctx& ctx);
Value var_p(std::span<const Arg> args, Ctx& ctx);
Value vara(std::span<const Arg> args, Ctx& ctx);
Value varpa(std::span<const Arg> args, Ctx& ctx);
Value stdev_s(std::span<const Arg> args, Ctx& ctx);
Value stdev_p(std::span<const Arg> args, Ctx& ctx);
Value stdeva(std::span<const Arg> args, Ctx& ctx);
Value stdevpa(std::span<const Arg> args, Ctx& ctx);
Value devsq(std::span<const Arg> args, Ctx& ctx);
Value avedev(std::span<const Arg> args, Ctx& ctx);
Value skew(std::span<const Arg> args, Ctx& ctx);
Value skew_p(std::span<const Arg> args, Ctx& ctx);
Value kurt(std::span<const Arg> args, Ctx& ctx);
Value standardize(std::span<const Arg> args, Ctx& ctx);

// With no numbers at all these give 0, not an error.
Value min(std::span<const Arg> args, Ctx& ctx);
Value max(std::span<const Arg> args, Ctx& ctx);
Value mina(std::span<const Arg> args, Ctx& ctx);
Value maxa(std::span<const Arg> args, Ctx& ctx);

Value median(std::span<const Arg> args, Ctx& ctx);
Value mode_sngl(std::span<const Arg> args, Ctx& ctx);
Value mode_mult(std::span<const Arg> args, Ctx& ctx);

// Counting never fails: errors among the arguments are counted or ignored.
Value count(std::span<const Arg> args, Ctx& ctx);
Value counta(std::span<const Arg> args, Ctx& ctx);
Value countblank(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::stat
