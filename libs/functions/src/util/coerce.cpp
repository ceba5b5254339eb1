/*
 * Reads arguments by position and converts them to numbers, whole numbers, flags or text. A
 * missing position gives a Value error, and a failed conversion passes its own error on. The
 * `opt_` readers add a fallback and otherwise hand over to the required ones.
 */
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_functions/util.h"

namespace orlith_functions::util {
namespace {

constexpr double MAX_WHOLE = 9007199254740992.0;  // 2^53

ErrorOr<std::int64_t> whole(ErrorOr<double> x) {
    if (!x) return x.error();
    const double v = x.value();
    // Beyond 2^53 a double no longer holds every whole number. The bound also lets callers negate
    // the result without overflow.
    if (!std::isfinite(v) || std::fabs(v) > MAX_WHOLE) return CellError::Num;
    return orlith_core::num::saturating_cast<std::int64_t>(v);
}

}  // namespace

// The result refers into `value` or to the shared blank, so it must not be used after `value` is
// gone.
const Value& top_left(const Value& value) noexcept {
    static const Value blank;
    const Value* v = &value;
    // A loop, not recursion: nesting read from a document may be deep.
    while (v->is_array()) {
        const Array& a = v->as_array();
        if (a.data.empty()) return blank;
        v = &a.data.front();
    }
    return *v;
}

ErrorOr<double> num(std::span<const Arg> args, std::size_t i) {
    if (i >= args.size()) return CellError::Value;
    return args[i].value.to_number();
}

ErrorOr<std::int64_t> int_(std::span<const Arg> args, std::size_t i) { return whole(num(args, i)); }

ErrorOr<bool> boolean(std::span<const Arg> args, std::size_t i) {
    if (i >= args.size()) return CellError::Value;
    return args[i].value.to_bool();
}

ErrorOr<SharedStr> text(std::span<const Arg> args, std::size_t i) {
    if (i >= args.size()) return CellError::Value;
    const Value& v = top_left(args[i].value);
    if (v.is_text()) return v.as_text();
    ErrorOr<std::string> converted = v.to_text();
    if (!converted) return converted.error();
    return SharedStr(converted.value());
}

// The fallback stands in only for a position past the end; an argument that is present but empty
// still goes through conversion.
ErrorOr<double> opt_num(std::span<const Arg> args, std::size_t i, double fallback) {
    return i < args.size() ? num(args, i) : fallback;
}

ErrorOr<std::int64_t> opt_int(std::span<const Arg> args, std::size_t i, std::int64_t fallback) {
    return i < args.size() ? int_(args, i) : fallback;
}

ErrorOr<bool> opt_bool(std::span<const Arg> args, std::size_t i, bool fallback) {
    return i < args.size() ? boolean(args, i) : fallback;
}

}  // namespace orlith_functions::util
