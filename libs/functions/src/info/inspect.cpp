/*
 * Classifies values: the tests behind the IS functions, the type and error codes, and the
 * conversion to a number. Most work on a single value, taken as the top-left of an array argument,
 * but type_code must tell a real array from a one-cell reference. Even and odd share one parity
 * calculation, and wrong input comes back as an error value.
 */
#include "info/rows.h"
#include "orlith_functions/info.h"

namespace orlith_functions::info {
namespace {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;

// A blank shares code 1 with numbers, and only an array leaves the switch to reach 64.
double type_of(const Value& v) {
    switch (v.kind()) {
    case Value::Kind::Empty:
    case Value::Kind::Number: return 1;
    case Value::Kind::Text: return 2;
    case Value::Kind::Bool: return 4;
    case Value::Kind::Error: return 16;
    case Value::Kind::Array: break;
    }
    return 64;
}

Value parity_is(std::span<const Arg> args, std::int64_t remainder) {
    const ErrorOr<std::int64_t> p = parity(args);
    if (!p) return util::finish(p.error());
    return util::finish(Value::boolean(p.value() == remainder));
}

}  // namespace

bool is_blank(const Value& v) { return v.is_empty(); }
// Leaves out #N/A, which is_na covers; is_error accepts both groups.
bool is_err(const Value& v) { return v.is_error() && v.as_error() != CellError::NA; }
bool is_error(const Value& v) { return v.is_error(); }
bool is_na(const Value& v) { return v.is_error() && v.as_error() == CellError::NA; }
bool is_number(const Value& v) { return v.is_number(); }
bool is_text(const Value& v) { return v.is_text(); }
bool is_nontext(const Value& v) { return !v.is_text(); }
bool is_logical(const Value& v) { return v.is_bool(); }

// Gives 0 for even and 1 for odd. The remainder is compared with 0 instead of being returned,
// because C++ gives -3 % 2 as -1, which would never equal the 1 that is_odd looks for.
ErrorOr<std::int64_t> parity(std::span<const Arg> args) {
    const ErrorOr<std::int64_t> whole = util::int_(args, 0);
    if (!whole) return whole.error();
    return whole.value() % 2 == 0 ? 0 : 1;
}

Value is_even(std::span<const Arg> args, Ctx&) { return parity_is(args, 0); }
Value is_odd(std::span<const Arg> args, Ctx&) { return parity_is(args, 1); }

Value type_code(std::span<const Arg> args, Ctx&) {
    if (args.empty()) return util::finish(CellError::Value);
    const Value& v = args[0].value;
    // A single-cell reference arrives as a 1 x 1 array but is typed as its cell.
    if (args[0].from_ref && v.is_array() && v.as_array().rows == 1 && v.as_array().cols == 1) {
        const Value* cell = v.as_array().at(0, 0);
        // A cell with no stored value counts as blank, hence the same 1 that type_of gives for
        // Empty.
        return util::finish(Value::number(cell ? type_of(*cell) : 1));
    }
    return util::finish(Value::number(type_of(v)));
}

Value error_type(std::span<const Arg> args, Ctx&) {
    if (args.empty()) return util::finish(CellError::Value);
    const Value& v = util::top_left(args[0].value);
    // Not being an error is itself answered with an error, #N/A, so a numeric result means that an
    // error was found.
    if (!v.is_error()) return util::finish(CellError::NA);
    return util::finish(Value::number(v.as_error().code()));
}

Value number_of(std::span<const Arg> args, Ctx&) {
    if (args.empty()) return util::finish(CellError::Value);
    const Value& v = util::top_left(args[0].value);
    switch (v.kind()) {
    case Value::Kind::Number:
    // Errors pass through unchanged; blanks and text fall out of the switch and become 0.
    case Value::Kind::Error: return util::finish(v);
    case Value::Kind::Bool: return util::finish(Value::number(v.as_bool() ? 1 : 0));
    case Value::Kind::Empty:
    case Value::Kind::Text:
    case Value::Kind::Array: break;
    }
    return util::finish(Value::number(0));
}

Value always_na(std::span<const Arg>, Ctx&) { return util::finish(CellError::NA); }

}  // namespace orlith_functions::info
