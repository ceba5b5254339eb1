/*
 * Implements the functions that pick one of their arguments by a test, an error check, a match or
 * an index. Each public function passes its arguments to drive with a body that makes the choice
 * and a rule naming the lifted positions, then puts the result through util::finish. The bodies
 * see a flat list of values, with the test, expression or index first.
 */
#include <cmath>

#include "info/rows.h"
#include "orlith_core/compare.h"
#include "orlith_functions/info.h"

namespace orlith_functions::info {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Ordering;

bool first_lifted(std::size_t position) { return position == 0; }
// Tests sit at the even positions and their results at the odd ones.
bool conditions_lifted(std::size_t position) { return position % 2 == 0; }

// A false test without a third value gives FALSE. The chosen value is returned as it is, and an
// error in the other one has no effect.
ErrorOr<Value> if_body(std::span<const Value> values) {
    if (values.size() < 2) return CellError::Value;
    const ErrorOr<bool> test = values[0].to_bool();
    if (!test) return test.error();
    if (test.value()) return values[1];
    return values.size() > 2 ? values[2] : Value::boolean(false);
}

// The first true test wins. An error in a test ends the search only if it is reached, so tests
// after the winner do not matter.
ErrorOr<Value> ifs_body(std::span<const Value> values) {
    for (std::size_t i = 0; i + 1 < values.size(); i += 2) {
        const ErrorOr<bool> test = values[i].to_bool();
        if (!test) return test.error();
        if (test.value()) return values[i + 1];
    }
    return CellError::NA;
}

ErrorOr<Value> iferror_body(std::span<const Value> values) {
    if (values.size() < 2) return CellError::Value;
    return values[0].is_error() ? values[1] : values[0];
}

ErrorOr<Value> ifna_body(std::span<const Value> values) {
    if (values.size() < 2) return CellError::Value;
    // Errors other than NA pass through unchanged.
    return values[0].is_error() && values[0].as_error() == CellError::NA ? values[1] : values[0];
}

// Numbers and texts never match each other; a blank stands for 0 or "".
bool switch_matches(const Value& expression, const Value& c) {
    switch (expression.kind()) {
    case Value::Kind::Empty:
        return c.is_empty() || (c.is_number() && c.as_number() == 0) || (c.is_text() && c.as_text().view().empty());
    case Value::Kind::Number:
        // Numbers are compared exactly, without rounding to 15 digits.
        return c.is_number() ? c.as_number() == expression.as_number() : c.is_empty() && expression.as_number() == 0;
    case Value::Kind::Text:
        if (c.is_text())
            return orlith_core::value::compare_text(expression.as_text().view(), c.as_text().view()) == Ordering::Equal;
        return c.is_empty() && expression.as_text().view().empty();
    case Value::Kind::Bool: return c.is_bool() && c.as_bool() == expression.as_bool();
    case Value::Kind::Error:
    case Value::Kind::Array: break;
    }
    return false;
}

ErrorOr<Value> switch_body(std::span<const Value> values) {
    if (values.empty()) return CellError::Value;
    const Value& expression = values[0];
    if (expression.is_error()) return expression.as_error();
    std::size_t i = 1;
    // Values pair up as case and result from position 1. With four values, the loop stops at i = 3
    // and the last one is the default; with three, nothing is left over and the result is NA.
    for (; i + 1 < values.size(); i += 2) {
        if (values[i].is_error()) return values[i].as_error();
        if (switch_matches(expression, values[i])) return values[i + 1];
    }
    if (i < values.size()) return values[i];  // the default
    return CellError::NA;
}

ErrorOr<Value> choose_body(std::span<const Value> values) {
    if (values.empty()) return CellError::Value;
    const ErrorOr<double> index = values[0].to_number();
    if (!index) return index.error();
    const double k = std::trunc(index.value());
    // Written as a negation so that NaN is rejected too. The list includes the index itself, so
    // three choices make four values and k may be 1 to 3; an index of 2.9 picks the second. The
    // check must come before the cast below.
    if (!(k >= 1) || k >= static_cast<double>(values.size())) return CellError::Value;
    return values[static_cast<std::size_t>(k)];
}

}  // namespace

Value if_choice(std::span<const Arg> args, Ctx&) { return util::finish(drive(args, first_lifted, if_body)); }

Value ifs_choice(std::span<const Arg> args, Ctx&) {
    // ifs_body would silently ignore an unpaired last value, so an odd count is turned away here.
    if (args.size() % 2 != 0) return util::finish(CellError::NA);
    return util::finish(drive(args, conditions_lifted, ifs_body));
}

Value iferror_choice(std::span<const Arg> args, Ctx&) { return util::finish(drive(args, first_lifted, iferror_body)); }

Value ifna_choice(std::span<const Arg> args, Ctx&) { return util::finish(drive(args, first_lifted, ifna_body)); }

Value switch_choice(std::span<const Arg> args, Ctx&) { return util::finish(drive(args, first_lifted, switch_body)); }

Value choose_choice(std::span<const Arg> args, Ctx&) { return util::finish(drive(args, first_lifted, choose_body)); }

}  // namespace orlith_functions::info
