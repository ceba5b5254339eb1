/*
 * Applies the last checks before a result becomes a cell value: failures become error values, and
 * non-finite numbers and overlong text are replaced by errors.
 */
#include <cmath>

#include "orlith_core/cell_text.h"
#include "orlith_functions/util.h"

namespace orlith_functions::util {
Value finish(ErrorOr<Value> result) {
    if (!result) return Value::error(result.error());
    Value v = std::move(result).value();
    if (v.is_number()) {
        const double x = v.as_number();
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        if (x == 0) return Value::number(0);  // drops the sign of -0
    } else if (v.is_text()) {
        if (orlith_core::cell_text::too_long(v.as_text().view())) return Value::error(CellError::Value);
    }
    return v;
}

// Wraps the number first so that the same finite and zero checks apply.
Value finish_number(const ErrorOr<double>& result) {
    if (!result) return finish(result.error());
    return finish(Value::number(result.value()));
}

}  // namespace orlith_functions::util
