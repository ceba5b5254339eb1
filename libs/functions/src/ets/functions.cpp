/*
 * Answers the four FORECAST.ETS worksheet functions from one smoothing model. Each function reads
 * its scalar arguments and options, asks model() for the prepared series and, where it needs one,
 * the fit, then reduces them to a single number; the first error met on the way becomes the
 * result. The forecast and its interval call model() twice, first without a fit so that an
 * unusable target is refused before any fitting, then with it, when the series prepared a moment
 * ago is found again. The table at the end binds the worksheet names to these functions, and the
 * argument positions passed to options() and model() must agree with its signatures.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "memo.h"
#include "orlith_functions/ets.h"
#include "orlith_functions/ets/fit.h"
#include "orlith_functions/ets/series.h"
#include "orlith_functions/special.h"
#include "orlith_functions/util.h"
#include "util/finished.h"

namespace orlith_functions::ets {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::Value;

ErrorOr<Value> number(double x) { return Value::number(x); }

// Steps from the last observation to the target, refusing targets before it.
ErrorOr<double> steps_ahead(const Prepared& p, double target) {
    // Positions count steps from the start of the axis, so the last observation sits at size - 1.
    // With 24 values, a target at position 26 is 3 steps ahead. Rounding may leave a target on the
    // last observation slightly negative, hence the small tolerance; callers clamp the result to
    // zero.
    const std::optional<double> at = p.axis.position(target);
    if (!at) return CellError::Num;
    const double h = *at - static_cast<double>(p.values.size() - 1);
    if (!std::isfinite(h) || h < -1e-9) return CellError::Num;
    return h;
}

// The forecast r whole steps after the last observation.
double ahead(const Fit& f, double r) {
    double x = f.level + r * f.trend;
    if (f.season > 0) {
        const double m = static_cast<double>(f.season);
        // The season slot follows the zero-based index of the target step. With 24 values and a
        // season of 12, one step ahead is index 24, so slot 0. The range test below also turns
        // away a NaN phase before it is used as an index.
        const double phase = std::fmod(static_cast<double>(f.length - 1) + r, m);
        if (phase >= 0 && phase < m) x += f.seasonal[static_cast<std::size_t>(phase)];
    }
    return x;
}

ErrorOr<Value> forecast_ets(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<double> target = util::num(args, 0);
    if (!target) return target.error();
    const ErrorOr<Options> opts = options(args, true, 3, 4, 5);
    if (!opts) return opts.error();
    // This call asks for no fit: it is enough to place the target on the axis, and a target that
    // is refused costs no fitting.
    const ErrorOr<Model> m = model(args, ctx, 1, 2, opts.value(), false);
    if (!m) return m.error();
    const ErrorOr<double> h = steps_ahead(*m.value().prepared, target.value());
    if (!h) return h.error();
    const ErrorOr<Model> fitted = model(args, ctx, 1, 2, opts.value(), true);
    if (!fitted) return fitted.error();
    const Fit& f = *fitted.value().fit;
    // A target between two steps is interpolated linearly between the forecasts on either side.
    // For 2.25 steps that is ahead(2) + 0.25 * (ahead(3) - ahead(2)); a whole number of steps
    // returns early.
    const double o = std::max(h.value(), 0.0);
    const double r = std::floor(o);
    const double at = ahead(f, r);
    if (o == r) return number(at);
    return number(at + (o - r) * (ahead(f, r + 1) - at));
}

ErrorOr<Value> forecast_ets_confint(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<double> target = util::num(args, 0);
    if (!target) return target.error();
    double level = 0.95;
    // A confidence level left blank in the call keeps 0.95, while a blank that came from a
    // reference still goes through util::num.
    if (args.size() > 3 && (!args[3].value.is_empty() || args[3].from_ref)) {
        const ErrorOr<double> c = util::num(args, 3);
        if (!c) return c.error();
        level = c.value();
    }
    // Written as a negated range so that NaN is refused too.
    if (!(level > 0 && level < 1)) return CellError::Num;
    const ErrorOr<Options> opts = options(args, true, 4, 5, 6);
    if (!opts) return opts.error();
    const ErrorOr<Model> m = model(args, ctx, 1, 2, opts.value(), false);
    if (!m) return m.error();
    const ErrorOr<double> h = steps_ahead(*m.value().prepared, target.value());
    if (!h) return h.error();
    // The interval is two-sided, so half of the remainder goes to each tail: a level of 0.95 looks
    // up 0.975, giving z of about 1.96.
    const double z = special::norm_inv((level + 1) / 2);
    const ErrorOr<Model> fitted = model(args, ctx, 1, 2, opts.value(), true);
    if (!fitted) return fitted.error();
    const Fit& f = *fitted.value().fit;

    // B is the sum of the squared error weights c_i = a + bh i + g [m divides i], i = 1..k.
    const double k = std::max(std::ceil(std::max(h.value(), 0.0)), 1.0) - 1;
    // Closed forms of the sums keep the cost independent of the horizon. For a target 3 steps
    // ahead k is 2; with a = 0.5 and bh = 0.1 the weights are 0.6 and 0.7, and b = 0.5 + 0.3 +
    // 0.05 = 0.85, the same as 0.36 + 0.49.
    const double a = f.alpha;
    const double bh = f.alpha * f.beta;
    double b = k * a * a + a * bh * k * (k + 1) + bh * bh * k * (k + 1) * (2 * k + 1) / 6;
    if (f.season > 0) {
        const double m_ = static_cast<double>(f.season);
        // Of the steps 1..k, j are multiples of the season. Squaring c_i adds g * g and the cross
        // term 2 * g * (a + bh * i) at each of those, and the second part sums i = m, 2m, ..., jm.
        const double j = std::floor(k / m_);
        b += f.gamma * f.gamma * j + 2 * f.gamma * (a * j + bh * m_ * j * (j + 1) / 2);
    }
    const double variance = f.sse / std::max(static_cast<double>(f.length), 1.0);
    const double width = z * std::sqrt(std::max((1 + b) * variance, 0.0));
    if (!std::isfinite(width)) return CellError::Num;
    return number(width);
}

ErrorOr<Value> forecast_ets_seasonality(std::span<const Arg> args, Ctx& ctx) {
    // The seasonality position is a filler here, since options() does not read it when its flag is
    // false.
    const ErrorOr<Options> opts = options(args, false, 0, 2, 3);
    if (!opts) return opts.error();
    const ErrorOr<Model> m = model(args, ctx, 0, 1, opts.value(), false);
    if (!m) return m.error();
    return number(static_cast<double>(m.value().prepared->season));
}

ErrorOr<Value> forecast_ets_stat(std::span<const Arg> args, Ctx& ctx) {
    const ErrorOr<double> kind = util::num(args, 2);
    if (!kind) return kind.error();
    // The type is truncated before the range test, so 4.9 selects 4 and 8.7 selects 8. The test
    // also makes the later cast to int well defined.
    const double type = std::trunc(kind.value());
    if (!std::isfinite(type) || type < 1 || type > 8) return CellError::Num;
    const ErrorOr<Options> opts = options(args, true, 3, 4, 5);
    if (!opts) return opts.error();
    // Type 8 needs the axis step alone, so it skips the fit and must return before the fit
    // pointer, null in that case, is dereferenced.
    const ErrorOr<Model> m = model(args, ctx, 0, 1, opts.value(), type != 8);
    if (!m) return m.error();
    const Prepared& p = *m.value().prepared;
    if (type == 8) return number(p.step);
    const Fit& f = *m.value().fit;
    const std::vector<double>& y = p.values;
    const double n = std::max(static_cast<double>(y.size()), 1.0);
    double abs_sum = 0;
    double sq_sum = 0;
    for (const double e : f.errors) {
        abs_sum += std::fabs(e);
        sq_sum += e * e;
    }
    const double mae = abs_sum / n;
    switch (static_cast<int>(type)) {
    case 1: return number(f.alpha);
    case 2: return number(f.beta);
    case 3: return number(f.gamma);
    case 4: {
        // The mean absolute error is scaled by the mean change between neighbouring values.
        // prepare() yields at least two values, so the divisor is not zero, but a constant series
        // has no change at all and gives Div0.
        double naive = 0;
        for (std::size_t t = 0; t + 1 < y.size(); ++t) naive += std::fabs(y[t + 1] - y[t]);
        naive /= static_cast<double>(y.size() - 1);
        if (naive == 0) return CellError::Div0;
        return number(mae / naive);
    }
    case 5: {
        double sum = 0;
        double count = 0;
        for (std::size_t t = 0; t < y.size(); ++t) {
            // The scale is the mean size of the actual value and of that value less its error. For
            // y = 10 and e = 2 it is (8 + 10) / 2 = 9, and the term is 2 / 9. Points where both
            // are zero are left out of the sum and the count.
            const double e = f.errors[t];
            const double scale = (std::fabs(y[t] - e) + std::fabs(y[t])) / 2;
            if (!(scale > 0)) continue;
            sum += std::fabs(e) / scale;
            count += 1;
        }
        return number(count > 0 ? sum / count : 0);
    }
    case 6: return number(mae);
    default: return number(std::sqrt(sq_sum / n));
    }
}

// One entry per argument position; in the names 1 stands for LIFTED and 0 for WHOLE. The values
// and timeline arguments are the WHOLE ones, so they must stay in the positions marked here.
constexpr std::uint8_t K1001111[] = {LIFTED, WHOLE, WHOLE, LIFTED, LIFTED, LIFTED, LIFTED};
constexpr std::uint8_t K0011[] = {WHOLE, WHOLE, LIFTED, LIFTED};
constexpr std::uint8_t K001111[] = {WHOLE, WHOLE, LIFTED, LIFTED, LIFTED, LIFTED};
constexpr Category STAT = Category::Statistical;

// The two numbers after each description are the least and greatest argument counts, matching the
// required and bracketed arguments of the signature.
constexpr FnSpec SPECS[] = {
    {"FORECAST.ETS", K1001111,
     "FORECAST.ETS(target_date, values, timeline, [seasonality], [data_completion], [aggregation])",
     "Forecasts a value by additive (AAA) exponential smoothing.", 3, 6, util::finished<forecast_ets>, STAT, false},
    {"FORECAST.ETS.CONFINT", K1001111,
     "FORECAST.ETS.CONFINT(target_date, values, timeline, [confidence_level], [seasonality], [data_completion], "
     "[aggregation])",
     "Half-width of the confidence interval around a FORECAST.ETS value.", 3, 7, util::finished<forecast_ets_confint>, STAT,
     false},
    {"FORECAST.ETS.SEASONALITY", K0011, "FORECAST.ETS.SEASONALITY(values, timeline, [data_completion], [aggregation])",
     "Length of the repeating pattern detected in a time series.", 2, 4, util::finished<forecast_ets_seasonality>, STAT, false},
    {"FORECAST.ETS.STAT", K001111,
     "FORECAST.ETS.STAT(values, timeline, statistic_type, [seasonality], [data_completion], [aggregation])",
     "A statistic of the FORECAST.ETS model: 1 alpha, 2 beta, 3 gamma, 4 MASE, 5 SMAPE, 6 MAE, 7 RMSE, 8 step size.",
     3, 6, util::finished<forecast_ets_stat>, STAT, false},
};

}  // namespace

std::span<const FnSpec> specs() { return SPECS; }

}  // namespace orlith_functions::ets
