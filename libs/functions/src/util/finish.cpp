#include <cmath>

#include "orlith_core/utf8.h"
#include "orlith_functions/util.h"

namespace orlith_functions::util {
namespace {

constexpr std::size_t MAX_TEXT_CHARS = 32'767;

}  // namespace

Value finish(ErrorOr<Value> result) {
    if (!result) return Value::error(result.error());
    Value v = std::move(result).value();
    if (v.is_number()) {
        const double x = v.as_number();
        if (!std::isfinite(x)) return Value::error(CellError::Num);
        if (x == 0) return Value::number(0);  // drops the sign of -0
    } else if (v.is_text()) {
        // Characters never outnumber bytes, so short texts need no count.
        const std::string_view t = v.as_text().view();
        if (t.size() > MAX_TEXT_CHARS && orlith_core::utf8::count_chars(t) > MAX_TEXT_CHARS)
            return Value::error(CellError::Value);
    }
    return v;
}

Value finish_number(const ErrorOr<double>& result) {
    if (!result) return finish(result.error());
    return finish(Value::number(result.value()));
}

}  // namespace orlith_functions::util
