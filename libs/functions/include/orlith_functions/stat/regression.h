#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// Least-squares fits of y on one or more x variables: LINEST and LOGEST give the
// coefficients and statistics, TREND and GROWTH fitted values. The logarithmic
// forms fit ln y.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

// The most x variables a fit takes: its k x k matrices stay within 16 MB and
// the factorisation within seconds.
inline constexpr std::size_t MAX_VARIABLES = 1024;

// The data of one fit.
struct Xy {
    std::vector<double> ys;    // known_ys in row-major order
    std::vector<double> rows;  // observation i's k x values, at [i * k, (i + 1) * k)
    std::size_t k = 0;         // x variables
    std::size_t y_rows = 0;
    std::size_t y_cols = 0;
    bool horizontal = false;  // known_ys is one row of at least two cells
};

// One regression with k coefficients. A dropped variable has coefficient and
// standard error 0; a standard error with no degrees of freedom left is NaN.
struct Fit {
    std::optional<double> intercept_std_err;  // only when the constant is fitted
    std::vector<double> coefs;                // in variable order
    std::vector<double> std_errs;
    ErrorOr<double> r2 = 0.0;          // #NUM! when the total sum of squares is 0
    ErrorOr<double> std_err_y = 0.0;   // #NUM! when df <= 0
    ErrorOr<double> f_stat = 0.0;      // #NUM! when df <= 0, no variable is kept or SSresid / df <= 0
    double intercept = 0;              // 0 when the constant is not fitted
    double df = 0;                     // residual degrees of freedom
    double ss_reg = 0;
    double ss_resid = 0;
};

// known_ys and known_xs read and oriented; known_xs null when not given, which
// makes observation i {i}, counting from 1. A y or x that is not a number is
// #VALUE! (an error is itself; the first in reading order wins), a known_xs
// that fits neither orientation #REF!, and more than MAX_VARIABLES variables
// #NUM! before any x is read.
ErrorOr<Xy> parse_xy(const Value& known_ys, const Value* known_xs);

// The least-squares fit of ys on rows (k values per observation), centred when
// `constant`, by orthogonal factorisation; a variable the others explain to
// rounding is dropped. No observations, no variables or a row count other than
// ys.size() is #VALUE!; more than MAX_VARIABLES variables #NUM!.
ErrorOr<Fit> regress(std::span<const double> ys, std::span<const double> rows, std::size_t k, bool constant);

// The fitted value at x: the coefficients' sum, then the constant added.
double predict(const Fit& fit, std::span<const double> x);

// LINEST (false) and LOGEST (true); TREND (false) and GROWTH (true).
ErrorOr<Value> linest_impl(std::span<const Arg> args, bool logarithmic);
ErrorOr<Value> trend_impl(std::span<const Arg> args, bool logarithmic);

Value linest(std::span<const Arg> args, Ctx& ctx);
Value logest(std::span<const Arg> args, Ctx& ctx);
Value trend(std::span<const Arg> args, Ctx& ctx);
Value growth(std::span<const Arg> args, Ctx& ctx);

}  // namespace orlith_functions::stat
