/*
 * Answers AVERAGE and COUNT and describes both in one constant table that specs() hands out as a
 * span. AVERAGE adds up whatever numbers util::each_number passes it and stops with the error that
 * call reports. COUNT sorts each argument by kind itself and gives a number even when an argument
 * holds an error.
 */
#include "orlith_functions/stat.h"

#include <cstdint>

#include "orlith_functions/util.h"

namespace orlith_functions::stat {
namespace {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;

constexpr std::uint8_t WHOLE_ARGS[] = {WHOLE};
constexpr std::uint64_t OPEN = UINT64_MAX;

constexpr FnSpec SPECS[] = {
    {"AVERAGE", WHOLE_ARGS, "AVERAGE(number1, [number2], ...)", "Arithmetic mean of the numbers.", 1, OPEN,
     average, Category::Statistical, false},
    {"COUNT", WHOLE_ARGS, "COUNT(value1, [value2], ...)", "Counts the numbers.", 1, OPEN, count,
     Category::Statistical, false},
};

ErrorOr<double> mean(std::span<const Arg> args) {
    double total = 0;
    const ErrorOr<std::size_t> n = util::each_number(args, [&](double x) { total += x; });
    if (!n) return n.error();
    // With no numbers the division below would be 0/0, so the answer is #DIV/0!.
    if (n.value() == 0) return CellError::Div0;
    return total / static_cast<double>(n.value());
}

// COUNT's share of one argument: text and booleans count only when written in
// the formula, and then only as numbers would.
std::size_t numbers_in(const Arg& arg) {
    const Value& v = arg.value;
    switch (v.kind()) {
    case Value::Kind::Number: return 1;
    case Value::Kind::Text: return !arg.from_ref && v.to_number().ok();
    case Value::Kind::Bool: return !arg.from_ref;
    case Value::Kind::Array: {
        std::size_t n = 0;
        // Elements count by kind alone, wherever the array came from: {1,"2",TRUE} adds 1.
        for (const Value& e : v.as_array().data) n += e.is_number();
        return n;
    }
    case Value::Kind::Empty:
    case Value::Kind::Error: return 0;
    }
    return 0;
}

}  // namespace

// The table has static storage, so the span stays valid after the call.
std::span<const FnSpec> specs() { return SPECS; }

Value average(std::span<const Arg> args, Ctx&) {
    const ErrorOr<double> m = mean(args);
    if (!m) return util::finish(m.error());
    return util::finish(Value::number(m.value()));
}

Value count(std::span<const Arg> args, Ctx&) {
    std::size_t n = 0;
    for (const Arg& arg : args) n += numbers_in(arg);
    return Value::number(static_cast<double>(n));
}

}  // namespace orlith_functions::stat
