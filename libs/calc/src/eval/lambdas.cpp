// Applying lambdas, and the higher-order functions MAP, REDUCE, SCAN, BYROW,
// BYCOL and MAKEARRAY.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "orlith_calc/eval/evaluator.h"
#include "orlith_calc/eval/operators.h"
#include "orlith_core/num.h"

namespace orlith_calc::eval {

using orlith_core::Shared;

namespace {

// The most elements MAP and MAKEARRAY build.
constexpr std::uint64_t MAX_GENERATED = MAX_AREA_CELLS;

std::pair<std::size_t, std::size_t> dims(const Value& v) {
    if (!v.is_array()) return {1, 1};
    return {v.as_array().rows, v.as_array().cols};
}

Ev array_of(std::size_t rows, std::size_t cols, std::vector<Value> values) {
    auto array = Array::make(rows, cols, std::move(values));
    if (!array) return CellError::Value;
    return Value::from(std::move(*array));
}

// What one call leaves in a result element: a value, an array's first element.
Value element(Evaluator& e, const Lambda& f, std::span<const Ev> params) {
    return e.deref(e.call_lambda_values(f, params)).scalar();
}

Ev map(Evaluator& e, std::span<const Expr> args) {
    if (args.size() < 2) return CellError::Value;
    const std::size_t k = args.size() - 1;
    const auto f = e.lambda_arg(args.back(), k);
    if (!f) return CellError::Value;
    std::vector<Value> arrays;
    arrays.reserve(k);
    std::size_t rows = 1;
    std::size_t cols = 1;
    for (const Expr& node : args.first(k)) {
        arrays.push_back(e.value(node));
        rows = std::max(rows, dims(arrays.back()).first);
        cols = std::max(cols, dims(arrays.back()).second);
    }
    const auto cells = orlith_core::num::checked_mul<std::uint64_t>(rows, cols);
    if (!cells || *cells > MAX_GENERATED) return CellError::Num;
    // Parameters beyond the arrays stay unbound; arrays beyond the parameters unread.
    std::vector<Ev> params(std::min(k, (*f)->params.size()));
    std::vector<Value> out;
    out.reserve(*cells);
    for (std::size_t r = 0; r < rows; ++r) {
        for (std::size_t c = 0; c < cols; ++c) {
            for (std::size_t j = 0; j < params.size(); ++j) params[j] = broadcast_at(arrays[j], r, c);
            out.push_back(element(e, **f, params));
        }
    }
    return array_of(rows, cols, std::move(out));
}

Ev reduce_or_scan(Evaluator& e, std::span<const Expr> args, bool scan) {
    if (args.size() != 3) return CellError::Value;
    Value acc = e.value(args[0]);
    const Value array = e.value(args[1]);
    const auto f = e.lambda_arg(args[2], 2);
    if (!f || (*f)->params.size() != 2) return CellError::Value;
    const std::span<const Value> items = array.is_array() ? std::span<const Value>(array.as_array().data)
                                                          : std::span<const Value>(&array, 1);
    std::vector<Value> out;
    if (scan) out.reserve(items.size());
    for (const Value& item : items) {
        const Ev params[2] = {std::move(acc), item};
        acc = e.deref(e.call_lambda_values(**f, params));
        if (scan) out.push_back(acc.scalar());
    }
    if (!scan) return acc;
    const auto [rows, cols] = dims(array);
    return array_of(rows, cols, std::move(out));
}

Ev by_line(Evaluator& e, std::span<const Expr> args, bool by_row) {
    if (args.size() != 2) return CellError::Value;
    const Value array = e.value(args[0]);
    const auto f = e.lambda_arg(args[1], 1);
    if (!f || (*f)->params.empty()) return CellError::Value;
    const auto [rows, cols] = dims(array);
    const std::size_t lines = by_row ? rows : cols;
    const std::size_t length = by_row ? cols : rows;
    std::vector<Value> out;
    out.reserve(lines);
    for (std::size_t i = 0; i < lines; ++i) {
        std::vector<Value> line;
        line.reserve(length);
        for (std::size_t j = 0; j < length; ++j) line.push_back(by_row ? broadcast_at(array, i, j) : broadcast_at(array, j, i));
        const Ev param = Value::from(by_row ? Array::row(std::move(line)) : Array::column(std::move(line)));
        out.push_back(element(e, **f, {&param, 1}));
    }
    return Value::from(by_row ? Array::column(std::move(out)) : Array::row(std::move(out)));
}

Ev make_array(Evaluator& e, std::span<const Expr> args) {
    if (args.size() != 3) return CellError::Value;
    const Value rows_arg = e.arg_num(args, 0, 0);
    const Value cols_arg = e.arg_num(args, 1, 0);
    if (rows_arg.is_error()) return rows_arg;
    if (cols_arg.is_error()) return cols_arg;
    const double rows = std::trunc(rows_arg.as_number());
    const double cols = std::trunc(cols_arg.as_number());
    if (!(rows >= 1 && cols >= 1 && rows * cols <= static_cast<double>(MAX_GENERATED))) return CellError::Value;
    const auto f = e.lambda_arg(args[2], 2);
    if (!f || (*f)->params.size() != 2) return CellError::Value;
    const auto n_rows = orlith_core::num::saturating_cast<std::size_t>(rows);
    const auto n_cols = orlith_core::num::saturating_cast<std::size_t>(cols);
    std::vector<Value> out;
    out.reserve(n_rows * n_cols);
    Ev params[2];
    for (std::size_t r = 1; r <= n_rows; ++r) {
        params[0] = Value::number(static_cast<double>(r));
        for (std::size_t c = 1; c <= n_cols; ++c) {
            params[1] = Value::number(static_cast<double>(c));
            out.push_back(element(e, **f, params));
        }
    }
    return array_of(n_rows, n_cols, std::move(out));
}

}  // namespace

Ev Evaluator::apply_lambda(const Lambda& lambda, std::span<const Expr> args) {
    const std::size_t p = lambda.params.size();
    // A one-parameter lambda may be called with nothing; the parameter is then omitted.
    if (args.size() != p && !(args.empty() && p == 1)) return CellError::Value;
    std::vector<Ev> params(p);
    for (std::size_t i = 0; i < args.size(); ++i)
        if (!args[i].is(Expr::Kind::Missing)) params[i] = eval(args[i]);
    return call_lambda_values(lambda, params);
}

Ev Evaluator::call_lambda_values(const Lambda& lambda, std::span<const Ev> params) {
    host.charge(1);
    if (host.stopped()) return CellError::Calc;
    const BindingsMark mark(*this);
    scope_start = bindings.size();
    bindings.insert(bindings.end(), lambda.captured.begin(), lambda.captured.end());
    const std::size_t bound = std::min(params.size(), lambda.params.size());
    for (std::size_t i = 0; i < bound; ++i) bindings.push_back({lambda.params[i], params[i]});
    return eval(*lambda.body);
}

std::optional<Shared<Lambda>> Evaluator::lambda_arg(const Expr& node, std::size_t arity) {
    if (const auto fn = function_by_name(node)) {
        Lambda made;
        std::vector<Expr> call_args;
        call_args.reserve(arity);
        for (std::size_t i = 0; i < arity; ++i) {
            const SharedStr param("_xleta." + std::to_string(i));
            made.params.push_back(param);
            call_args.push_back(Expr::name(param));
        }
        made.body = Shared<Expr>(Expr::call(SharedStr(*fn), std::move(call_args)));
        return Shared<Lambda>(std::move(made));
    }
    const Ev e = eval(node);
    if (!e.is_lambda()) return std::nullopt;
    return e.as_lambda();
}

Ev Evaluator::higher_order(std::string_view name, std::span<const Expr> args) {
    if (name == "MAP") return map(*this, args);
    if (name == "REDUCE") return reduce_or_scan(*this, args, false);
    if (name == "SCAN") return reduce_or_scan(*this, args, true);
    if (name == "BYROW") return by_line(*this, args, true);
    if (name == "BYCOL") return by_line(*this, args, false);
    return make_array(*this, args);
}

}  // namespace orlith_calc::eval
