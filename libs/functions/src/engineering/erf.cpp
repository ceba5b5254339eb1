#include <cmath>

#include "engineering/rows.h"
#include "orlith_functions/special.h"

namespace orlith_functions::engineering {
namespace {

double erf_of(double x) {
    if (x == 0) return 0;
    if (std::fabs(x) < 0.5) return special::erf_series(x);
    const double p = special::reg_gamma_p(0.5, x * x);
    return x < 0 ? -p : p;
}

Value erf_one(std::span<const Arg> args) {
    const ErrorOr<double> x = util::num(args, 0);
    if (!x) return util::finish(x.error());
    return util::finish(Value::number(erf_of(x.value())));
}

}  // namespace

Value erf(std::span<const Arg> args, Ctx&) {
    if (!given(args, 1)) return erf_one(args);
    const ErrorOr<double> lower = util::num(args, 0);
    if (!lower) return util::finish(lower.error());
    const ErrorOr<double> upper = util::num(args, 1);
    if (!upper) return util::finish(upper.error());
    return util::finish(Value::number(erf_of(upper.value()) - erf_of(lower.value())));
}

Value erf_precise(std::span<const Arg> args, Ctx&) { return erf_one(args); }

Value erfc(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> read = util::num(args, 0);
    if (!read) return util::finish(read.error());
    const double x = read.value();
    if (std::fabs(x) < 0.5) return util::finish(Value::number(1 - special::erf_series(x)));
    if (x >= 0.5) return util::finish(Value::number(special::reg_gamma_q(0.5, x * x)));
    return util::finish(Value::number(1 + special::reg_gamma_p(0.5, x * x)));
}

}  // namespace orlith_functions::engineering
