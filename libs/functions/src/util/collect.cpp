#include "orlith_core/num.h"
#include "orlith_functions/util.h"

namespace orlith_functions::util {
namespace {

enum class Skip { TextAndBools, Nothing };

// One element of an array argument; false when it is an error (the result).
bool collect_element(const Value& e, Skip skip, std::vector<double>& out) {
    switch (e.kind()) {
    case Value::Kind::Number: out.push_back(e.as_number()); break;
    case Value::Kind::Error: return false;
    case Value::Kind::Text:
        if (skip == Skip::Nothing) out.push_back(0);
        break;
    case Value::Kind::Bool:
        if (skip == Skip::Nothing) out.push_back(e.as_bool() ? 1 : 0);
        break;
    case Value::Kind::Empty:
    case Value::Kind::Array: break;
    }
    return true;
}

ErrorOr<std::vector<double>> collect(std::span<const Arg> args, Skip skip) {
    std::vector<double> out;
    for (const Arg& arg : args) {
        const Value& v = arg.value;
        switch (v.kind()) {
        case Value::Kind::Empty: break;
        case Value::Kind::Number: out.push_back(v.as_number()); break;
        case Value::Kind::Error: return v.as_error();
        case Value::Kind::Text:
            if (!arg.from_ref) {
                const ErrorOr<double> n = v.to_number();
                if (!n) return n.error();
                out.push_back(n.value());
            } else if (skip == Skip::Nothing) {
                out.push_back(0);
            }
            break;
        case Value::Kind::Bool:
            if (!arg.from_ref || skip == Skip::Nothing) out.push_back(v.as_bool() ? 1 : 0);
            break;
        case Value::Kind::Array:
            for (const Value& e : v.as_array().data)
                if (!collect_element(e, skip, out)) return e.as_error();
            break;
        }
    }
    return out;
}

}  // namespace

ErrorOr<std::vector<double>> numbers(std::span<const Arg> args) { return collect(args, Skip::TextAndBools); }

ErrorOr<std::vector<double>> numbers_a(std::span<const Arg> args) { return collect(args, Skip::Nothing); }

ErrorOr<std::vector<double>> array_numbers(const Value& value) {
    switch (value.kind()) {
    case Value::Kind::Empty: return std::vector<double>();
    case Value::Kind::Array: {
        std::vector<double> out;
        for (const Value& e : value.as_array().data)
            if (!collect_element(e, Skip::TextAndBools, out)) return e.as_error();
        return out;
    }
    default: {
        const ErrorOr<double> n = value.to_number();
        if (!n) return n.error();
        return std::vector<double>{n.value()};
    }
    }
}

std::vector<Value> flatten(std::span<const Arg> args) {
    std::vector<Value> out;
    for (const Arg& arg : args) {
        if (arg.value.is_array()) {
            const std::vector<Value>& data = arg.value.as_array().data;
            out.insert(out.end(), data.begin(), data.end());
        } else {
            out.push_back(arg.value);
        }
    }
    return out;
}

ArrayArg::ArrayArg(const Value& value) {
    if (value.is_array()) borrowed_ = &value.as_array();
    else owned_ = Array{1, 1, {value}};
}

ArrayArg as_array(const Value& value) { return ArrayArg(value); }

ErrorOr<Value> array_val(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    const auto cells = orlith_core::num::checked_mul(rows, cols);
    if (!cells || *cells > MAX_ARRAY_CELLS) return CellError::Num;
    std::optional<Array> array = Array::make(rows, cols, std::move(values));
    if (!array) return CellError::Calc;
    return Value::from(std::move(*array));
}

}  // namespace orlith_functions::util
