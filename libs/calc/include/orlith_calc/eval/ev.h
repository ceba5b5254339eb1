#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_core/shared_str.h"
#include "orlith_core/value.h"
#include "orlith_formula/ast.h"

namespace orlith_calc::eval {

using orlith_core::SharedStr;
using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_core::value::Value;

// One rectangle of a reference; start is never below or right of end.
struct Area {
    RangeRef range;
    std::uint32_t sheet = 0;  // position in the workbook's sheet list

    std::uint64_t rows() const noexcept { return std::uint64_t{range.end.row} - range.start.row + 1; }
    std::uint64_t cols() const noexcept { return std::uint64_t{range.end.col} - range.start.col + 1; }
    std::uint64_t cells() const noexcept { return rows() * cols(); }
    bool is_cell() const noexcept { return range.start == range.end; }

    friend bool operator==(const Area&, const Area&) = default;
};

// The areas of a reference in order. The first lives inline, so a one-area
// reference allocates nothing.
class Areas {
public:
    Areas() noexcept = default;
    explicit Areas(Area first) noexcept : first_(first), size_(1) {}

    std::size_t size() const noexcept { return size_; }
    bool empty() const noexcept { return size_ == 0; }
    const Area& operator[](std::size_t i) const noexcept { return i == 0 ? first_ : more_[i - 1]; }
    void push_back(const Area& area);
    void append(const Areas& other);

    template <typename F>
    void for_each(F&& f) const {
        for (std::size_t i = 0; i < size_; ++i) f((*this)[i]);
    }

private:
    Area first_;
    std::vector<Area> more_;
    std::size_t size_ = 0;
};

struct Lambda;

// What evaluating one syntax-tree node yields: a value, a reference or a lambda.
class Ev {
public:
    enum class Kind : std::uint8_t { Value, Ref, Lambda };

    Ev() noexcept = default;
    Ev(Value v) noexcept : state_(std::in_place_index<0>, std::move(v)) {}
    Ev(CellError e) noexcept : Ev(Value::error(e)) {}
    Ev(CellError::Kind e) noexcept : Ev(Value::error(CellError(e))) {}
    Ev(Area area) noexcept : state_(std::in_place_index<1>, area) {}
    Ev(Areas areas) noexcept : state_(std::in_place_index<1>, std::move(areas)) {}
    Ev(orlith_core::Shared<Lambda> lambda) noexcept : state_(std::in_place_index<2>, std::move(lambda)) {}

    Kind kind() const noexcept { return static_cast<Kind>(state_.index()); }
    bool is_value() const noexcept { return state_.index() == 0; }
    bool is_ref() const noexcept { return state_.index() == 1; }
    bool is_lambda() const noexcept { return state_.index() == 2; }
    // A value holding an error.
    bool is_error() const noexcept { return is_value() && as_value().is_error(); }

    const Value& as_value() const noexcept { return *std::get_if<0>(&state_); }
    Value& as_value() noexcept { return *std::get_if<0>(&state_); }
    const Areas& as_areas() const noexcept { return *std::get_if<1>(&state_); }
    const orlith_core::Shared<Lambda>& as_lambda() const noexcept { return *std::get_if<2>(&state_); }

private:
    std::variant<Value, Areas, orlith_core::Shared<Lambda>> state_;
};

// A name bound by LET or a lambda's application.
struct Binding {
    SharedStr name;
    Ev value;
};

// A lambda value; immutable once made and shared through its handle.
struct Lambda {
    std::vector<SharedStr> params;
    std::vector<Binding> captured;
    orlith_core::Shared<orlith_formula::ast::Expr> body;
};

}  // namespace orlith_calc::eval
