#pragma once

#include <span>

#include "orlith_core/value.h"
#include "orlith_functions/fn_spec.h"

// The t-, z-, F- and chi-squared tests and the confidence half-widths. The data
// arguments are read whole; the scalars come first only in T.TEST.
namespace orlith_functions::stat {

using orlith_core::value::ErrorOr;

ErrorOr<double> t_test(std::span<const Arg> args);           // T.TEST, TTEST
ErrorOr<double> z_test(std::span<const Arg> args);           // Z.TEST, ZTEST
ErrorOr<double> f_test(std::span<const Arg> args);           // F.TEST, FTEST
ErrorOr<double> chisq_test(std::span<const Arg> args);       // CHISQ.TEST, CHITEST
ErrorOr<double> confidence_norm(std::span<const Arg> args);  // CONFIDENCE, CONFIDENCE.NORM
ErrorOr<double> confidence_t(std::span<const Arg> args);     // CONFIDENCE.T

}  // namespace orlith_functions::stat
