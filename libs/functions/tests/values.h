#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_functions/ctx.h"
#include "orlith_functions/fn_spec.h"

// Small builders and a printed form of results, so cases read as one line each.
namespace test {

using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::ErrorOr;
using orlith_core::value::Value;
using orlith_functions::Arg;

inline Value number(double x) { return Value::number(x); }
inline Value txt(std::string_view s) { return Value::from(s); }
inline Value logical(bool b) { return Value::boolean(b); }
inline Value err(CellError::Kind e) { return Value::error(e); }
inline Value blank() { return Value(); }
// A rows x cols array of the values in row order.
inline Value arr(std::size_t rows, std::size_t cols, std::vector<Value> data) {
    return Value::from(Array{rows, cols, std::move(data)});
}
inline Arg written(Value v) { return Arg{std::move(v), false}; }
inline Arg from_cells(Value v) { return Arg{std::move(v), true}; }

// Arguments as written in a formula, and arrays by row or column.
namespace given {
inline Arg n(double x) { return written(number(x)); }
inline Arg s(std::string_view x) { return written(txt(x)); }
inline Arg b(bool x) { return written(logical(x)); }
inline Arg e(CellError::Kind x) { return written(err(x)); }
inline Value row(std::vector<Value> data) { return Value::from(Array::row(std::move(data))); }
inline Value col(std::vector<Value> data) { return Value::from(Array::column(std::move(data))); }
}  // namespace given

// 1.5, "x", TRUE, #N/A, _ for a blank, {1,2;3,4} for arrays; [1 2] for lists.
std::string show(const Value& v);
std::string show(double x);
std::string show(std::int64_t x);
std::string show(bool b);
std::string show(const orlith_core::SharedStr& s);
std::string show(const std::vector<double>& xs);

template <typename T>
std::string show(const ErrorOr<T>& r) {
    if (!r) return std::string(r.error().literal());
    return show(r.value());
}

struct Ctx : orlith_functions::Ctx {
    orlith_core::date::DateSystem date_system() override { return orlith_core::date::DateSystem::D1900; }
    double now_serial() override { return 0; }
    double random() override { return 0.5; }
};

// The registered function `name` run through `call`, or its implementation
// called directly when `direct`, so an array reaches a lifted position whole;
// #NAME? when nothing of that name is registered.
Value run(std::string_view name, std::span<const Arg> args, bool direct = false);

}  // namespace test
