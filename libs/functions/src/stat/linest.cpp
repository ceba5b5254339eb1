/*
 * Fits a linear model to known ys and xs, then either lays out its coefficients and statistics as
 * a grid or predicts y at chosen x rows. Both paths read the data, then the flags, then call
 * regress, and an error at one step ends the call. The logarithmic forms fit ln y with the same
 * code and take the exponential of the coefficients or predictions on the way out.
 */
#include <cmath>

#include "../math/rows.h"
#include "observations.h"
#include "orlith_functions/math/matrix.h"
#include "orlith_functions/stat/regression.h"
#include "orlith_functions/util.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;

// An optional argument is given when it holds a value or names a cell, so a
// reference to a blank cell is used as it is while an omitted one is not.
bool given(std::span<const Arg> args, std::size_t i) {
    return i < args.size() && (!args[i].value.is_empty() || args[i].from_ref);
}

// The fallback stands in only for an omitted argument; a reference to a blank cell still goes
// through util::boolean.
ErrorOr<bool> flag(std::span<const Arg> args, std::size_t i, bool fallback) {
    return given(args, i) ? util::boolean(args, i) : fallback;
}

// known_ys and known_xs read, with ln y for the logarithmic forms.
ErrorOr<Xy> read_data(std::span<const Arg> args, bool logarithmic) {
    if (args.empty()) return CellError::Value;
    ErrorOr<Xy> read = parse_xy(args[0].value, given(args, 1) ? &args[1].value : nullptr);
    if (!read || !logarithmic) return read;
    Xy xy = std::move(read).value();
    for (double& y : xy.ys) {
        // Written as a negation so that a NaN is refused along with zero and negatives, before the
        // logarithm is taken.
        if (!(y > 0)) return CellError::Num;
        y = std::log(y);
    }
    return xy;
}

// A LINEST cell: a number that is not finite is #NUM!, and -0 (the root of a
// rounded -0 variance) is 0.
Value cell(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

Value cell(const ErrorOr<double>& x) { return x ? cell(x.value()) : Value::error(x.error()); }

// The x rows TREND predicts at: new_xs when given, else the known observations.
struct Targets {
    std::vector<double> rows;
    std::size_t out_rows = 0;
    std::size_t out_cols = 0;
};

// Without new_xs this moves the rows out of xy, so the fit must be finished before the call; k and
// the shape fields stay usable.
ErrorOr<Targets> targets(std::span<const Arg> args, Xy& xy) {
    if (!given(args, 2)) return Targets{std::move(xy.rows), xy.y_rows, xy.y_cols};
    const util::ArrayArg x = util::as_array(args[2].value);
    // With one x variable the shape of new_xs is free: each cell is an observation, and the result
    // takes the same shape. A 2x3 range gives six predictions in 2 rows and 3 columns.
    if (xy.k == 1) {
        ErrorOr<std::vector<double>> rows = read_observations(*x, math::cell_count(*x), 1, false);
        if (!rows) return rows.error();
        return Targets{std::move(rows).value(), x->rows, x->cols};
    }
    // One x row per column beside a horizontal known_ys, else one per row.
    if (xy.horizontal ? x->rows != xy.k : x->cols != xy.k) return CellError::Ref;
    const std::size_t count = xy.horizontal ? x->cols : x->rows;
    ErrorOr<std::vector<double>> rows = read_observations(*x, count, xy.k, xy.horizontal);
    if (!rows) return rows.error();
    // The predictions run the same way as known_ys: one row of them when it is horizontal,
    // otherwise one column.
    if (xy.horizontal) return Targets{std::move(rows).value(), 1, count};
    return Targets{std::move(rows).value(), count, 1};
}

}  // namespace

ErrorOr<Value> linest_impl(std::span<const Arg> args, bool logarithmic) {
    const ErrorOr<Xy> read = read_data(args, logarithmic);
    if (!read) return read.error();
    const ErrorOr<bool> constant = flag(args, 2, true);
    if (!constant) return constant.error();
    const ErrorOr<bool> stats = flag(args, 3, false);
    if (!stats) return stats.error();
    const Xy& xy = read.value();
    const ErrorOr<Fit> fitted = regress(xy.ys, xy.rows, xy.k, constant.value());
    if (!fitted) return fitted.error();
    const Fit& fit = fitted.value();

    const std::size_t k = xy.k;
    const std::size_t cols = k + 1;
    const std::size_t rows = stats.value() ? 5 : 1;
    // Cells that nothing below overwrites stay #N/A: in the last three rows that is everything
    // past the second column.
    std::vector<Value> cells(rows * cols, Value::error(CellError::NA));
    auto shown = [&](double x) { return cell(logarithmic ? std::exp(x) : x); };
    // Coefficients are shown last variable first, with the intercept after them. For k = 3, cells
    // 0, 1 and 2 take coefs 2, 1 and 0, and cell 3 the intercept.
    for (std::size_t j = 0; j < k; ++j) cells[j] = shown(fit.coefs[k - 1 - j]);
    cells[k] = shown(fit.intercept);
    if (stats.value()) {
        // The standard errors follow the same reversed order but skip the exponential, so in the
        // logarithmic form they stay on the ln y scale.
        for (std::size_t j = 0; j < k; ++j) cells[cols + j] = cell(fit.std_errs[k - 1 - j]);
        // When the fit carries no standard error for the intercept, its cell keeps the #N/A fill.
        if (fit.intercept_std_err) cells[cols + k] = cell(*fit.intercept_std_err);
        cells[2 * cols] = cell(fit.r2);
        cells[2 * cols + 1] = cell(fit.std_err_y);
        cells[3 * cols] = cell(fit.f_stat);
        cells[3 * cols + 1] = cell(fit.df);
        cells[4 * cols] = cell(fit.ss_reg);
        cells[4 * cols + 1] = cell(fit.ss_resid);
    }
    return util::array_val(rows, cols, std::move(cells));
}

ErrorOr<Value> trend_impl(std::span<const Arg> args, bool logarithmic) {
    ErrorOr<Xy> read = read_data(args, logarithmic);
    if (!read) return read.error();
    // The constant flag is argument 3 here, not 2 as in linest_impl, because new_xs sits between
    // it and known_xs.
    const ErrorOr<bool> constant = flag(args, 3, true);
    if (!constant) return constant.error();
    Xy xy = std::move(read).value();
    const ErrorOr<Fit> fit = regress(xy.ys, xy.rows, xy.k, constant.value());
    if (!fit) return fit.error();

    const ErrorOr<Targets> at = targets(args, xy);
    if (!at) return at.error();
    const Targets& t = at.value();
    const std::span<const double> rows = t.rows;
    // The rows lie end to end, k numbers each, so the size over k is the number of predictions: 12
    // numbers with k = 3 make 4.
    std::vector<double> values(rows.size() / xy.k);
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double y = predict(fit.value(), rows.subspan(i * xy.k, xy.k));
        values[i] = logarithmic ? std::exp(y) : y;
    }
    return math::to_value_array(t.out_rows, t.out_cols, values);
}

Value linest(std::span<const Arg> args, Ctx&) { return util::finish(linest_impl(args, false)); }

Value logest(std::span<const Arg> args, Ctx&) { return util::finish(linest_impl(args, true)); }

Value trend(std::span<const Arg> args, Ctx&) { return util::finish(trend_impl(args, false)); }

Value growth(std::span<const Arg> args, Ctx&) { return util::finish(trend_impl(args, true)); }

}  // namespace orlith_functions::stat
