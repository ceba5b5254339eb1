/*
 * Converts a value to a double: an array gives way to its first non-array element, blanks and
 * empty arrays count as 0, booleans as 1 or 0, errors pass through and text is parsed.
 */
#include <cmath>

#include "orlith_core/date.h"
#include "orlith_core/parse.h"
#include "orlith_core/utf8.h"
#include "orlith_core/value.h"

namespace orlith_core::value {

// Text is read under the 1900 date system unless the caller names another.
ErrorOr<double> Value::to_number() const { return to_number_in(date::DateSystem::D1900); }

ErrorOr<double> Value::to_number_in(date::DateSystem system) const {
    const Value* v = first_non_array();
    if (!v) return 0.0;
    return v->scalar_to_number(system);
}

ErrorOr<double> Value::scalar_to_number(date::DateSystem system) const {
    switch (kind_) {
    case Kind::Empty: return 0.0;
    case Kind::Number: return number_;
    case Kind::Bool: return bool_ ? 1.0 : 0.0;
    case Kind::Error: return error_;
    case Kind::Text: {
        // The only case in which the date system matters.
        auto n = parse::parse_numeric(utf8::trim(text_.view()), system);
        if (!n) return CellError::Value;
        // A NaN would compare equal to every number downstream.
        if (!std::isfinite(n->number)) return CellError::Num;
        return n->number;
    }
    case Kind::Array: break;
    }
    return CellError::Value;
}

}  // namespace orlith_core::value
