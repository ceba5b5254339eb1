#include "orlith_calc/eval/operators.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "orlith_core/compare.h"
#include "orlith_core/num.h"

namespace orlith_calc::eval {

using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Ordering;

namespace {

// Four times the longest cell text, in UTF-8 bytes.
constexpr std::size_t MAX_JOIN_BYTES = 131'068;

Value arithmetic(BinOp op, double x, double y) {
    switch (op) {
    case BinOp::Add: return finite_number(x + y);
    case BinOp::Sub: return finite_number(x - y);
    case BinOp::Mul: return finite_number(x * y);
    case BinOp::Div:
        if (y == 0) return Value::error(CellError::Div0);
        return finite_number(x / y);
    case BinOp::Pow:
        if (x == 0 && y == 0) return Value::error(CellError::Num);
        if (x == 0 && y < 0) return Value::error(CellError::Div0);
        return finite_number(std::pow(x, y));
    default: return Value::error(CellError::Value);
    }
}

Value concat(const Value& left, const Value& right) {
    ErrorOr<std::string> a = left.to_text();
    if (!a) return Value::error(a.error());
    ErrorOr<std::string> b = right.to_text();
    if (!b) return Value::error(b.error());
    if (a.value().size() + b.value().size() > MAX_JOIN_BYTES) return Value::error(CellError::Value);
    std::string joined = std::move(a).value();
    joined += b.value();
    return Value::from(joined);
}

bool comparison(BinOp op, Ordering c) {
    switch (op) {
    case BinOp::Eq: return c == Ordering::Equal;
    case BinOp::Ne: return c != Ordering::Equal;
    case BinOp::Lt: return c == Ordering::Less;
    case BinOp::Gt: return c == Ordering::Greater;
    case BinOp::Le: return c != Ordering::Greater;
    default: return c != Ordering::Less;  // Ge
    }
}

// Rows and columns of a broadcast result, or none above the cell limit.
struct BroadcastShape {
    std::size_t rows = 1;
    std::size_t cols = 1;
};

std::size_t stretch(std::size_t a, std::size_t b) { return a == 1 ? b : b == 1 ? a : std::max(a, b); }

std::optional<BroadcastShape> broadcast(BroadcastShape a, BroadcastShape b) {
    const BroadcastShape s{stretch(a.rows, b.rows), stretch(a.cols, b.cols)};
    const auto cells = orlith_core::num::checked_mul<std::uint64_t>(s.rows, s.cols);
    if (!cells || *cells > MAX_RESULT_CELLS) return std::nullopt;
    return s;
}

BroadcastShape array_shape(const Value& v) {
    if (!v.is_array()) return {};
    return {v.as_array().rows, v.as_array().cols};
}

const Value NA = Value::error(CellError::NA);

// The element of an array at a result position under the broadcasting rule.
const Value& element_of(const Array& a, std::size_t r, std::size_t c) {
    const std::size_t rr = a.rows == 1 ? 0 : r;
    const std::size_t cc = a.cols == 1 ? 0 : c;
    if (rr >= a.rows || cc >= a.cols) return NA;
    const Value* e = a.at(rr, cc);
    return e ? *e : NA;
}

template <typename F>
Value build(BroadcastShape s, F&& f) {
    std::vector<Value> out;
    out.reserve(s.rows * s.cols);
    for (std::size_t r = 0; r < s.rows; ++r)
        for (std::size_t c = 0; c < s.cols; ++c) out.push_back(f(r, c));
    auto array = Array::make(s.rows, s.cols, std::move(out));
    if (!array) return Value::error(CellError::Value);
    return Value::from(std::move(*array));
}

}  // namespace

Value finite_number(double x) {
    if (!std::isfinite(x)) return Value::error(CellError::Num);
    return Value::number(x == 0 ? 0.0 : x);
}

const Value& broadcast_at(const Value& v, std::size_t r, std::size_t c) {
    return v.is_array() ? element_of(v.as_array(), r, c) : v;
}

Value binary_scalar(BinOp op, const Value& left, const Value& right, DateSystem system) {
    if (left.is_number() && right.is_number() && op <= BinOp::Pow)
        return arithmetic(op, left.as_number(), right.as_number());
    if (left.is_error()) return left;
    if (right.is_error()) return right;
    switch (op) {
    case BinOp::Add:
    case BinOp::Sub:
    case BinOp::Mul:
    case BinOp::Div:
    case BinOp::Pow: {
        const ErrorOr<double> x = left.to_number_in(system);
        if (!x) return Value::error(x.error());
        const ErrorOr<double> y = right.to_number_in(system);
        if (!y) return Value::error(y.error());
        return arithmetic(op, x.value(), y.value());
    }
    case BinOp::Concat: return concat(left, right);
    case BinOp::Eq:
    case BinOp::Ne:
    case BinOp::Lt:
    case BinOp::Gt:
    case BinOp::Le:
    case BinOp::Ge: return Value::boolean(comparison(op, orlith_core::value::compare(left, right)));
    default: return Value::error(CellError::Value);
    }
}

Value binary_values(BinOp op, const Value& left, const Value& right, DateSystem system) {
    if (!left.is_array() && !right.is_array()) return binary_scalar(op, left, right, system);
    const auto shape = broadcast(array_shape(left), array_shape(right));
    if (!shape) return Value::error(CellError::Num);
    if (left.is_array() && right.is_array()) {
        // Arrays of one shape pair up element by element, without position arithmetic.
        const auto& a = left.as_array().data;
        const auto& b = right.as_array().data;
        const std::size_t n = shape->rows * shape->cols;
        if (a.size() == n && b.size() == n) {
            std::vector<Value> out;
            out.reserve(n);
            for (std::size_t i = 0; i < n; ++i) out.push_back(binary_scalar(op, a[i], b[i], system));
            return Value::from(*Array::make(shape->rows, shape->cols, std::move(out)));
        }
    }
    return build(*shape, [&](std::size_t r, std::size_t c) {
        return binary_scalar(op, broadcast_at(left, r, c), broadcast_at(right, r, c), system);
    });
}

Value map_unary(const Value& value, UnaryOp op, bool keep_text, DateSystem system) {
    if (value.is_error()) return value;
    if (value.is_array()) {
        const Array& a = value.as_array();
        return build({a.rows, a.cols}, [&](std::size_t r, std::size_t c) {
            const Value* e = a.at(r, c);
            return e ? map_unary(*e, op, keep_text, system) : Value();
        });
    }
    if (value.is_text() && keep_text) return value;
    const ErrorOr<double> x = value.to_number_in(system);
    if (!x) return Value::error(x.error());
    switch (op) {
    case UnaryOp::Neg: return finite_number(-x.value());
    case UnaryOp::Plus: return finite_number(x.value());
    case UnaryOp::Percent: return finite_number(x.value() / 100);
    }
    return Value::error(CellError::Value);
}

Value zip2(const Value& a, const Value& b, Elementwise2 f) {
    const auto shape = broadcast(array_shape(a), array_shape(b));
    if (!shape) return Value::error(CellError::Num);
    return build(*shape, [&](std::size_t r, std::size_t c) { return f(broadcast_at(a, r, c), broadcast_at(b, r, c)); });
}

Value zip3(const Array& cond, const Value& a, const Value& b, Elementwise3 f) {
    const auto first = broadcast({cond.rows, cond.cols}, array_shape(a));
    const auto shape = first ? broadcast(*first, array_shape(b)) : std::nullopt;
    if (!shape) return Value::error(CellError::Num);
    return build(*shape, [&](std::size_t r, std::size_t c) {
        return f(element_of(cond, r, c), broadcast_at(a, r, c), broadcast_at(b, r, c));
    });
}

}  // namespace orlith_calc::eval
