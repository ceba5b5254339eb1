#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/eval/ev.h"
#include "orlith_calc/eval/host.h"
#include "orlith_core/date.h"
#include "orlith_core/value.h"
#include "orlith_formula/ast.h"
#include "orlith_functions/fn_spec.h"

namespace orlith_calc::eval {

using orlith_formula::ast::Expr;

// Evaluation nests at most this deep; the root is level 1.
inline constexpr std::uint32_t MAX_DEPTH = 400;
// The most values an area or a flattened multi-area argument may hold.
inline constexpr std::uint64_t MAX_AREA_CELLS = 16'000'000;
// An area of at most this many cells is read whole; a larger one is first
// clipped to its sheet's used range.
inline constexpr std::uint64_t DIRECT_READ_CELLS = 16'384;

// The state of one formula evaluation.
class Evaluator {
public:
    Evaluator(Host& host, std::uint32_t sheet, CellRef cell) noexcept : host(host), sheet(sheet), cell(cell) {}

    // LET and lambda names; later entries shadow earlier ones.
    std::vector<Binding> bindings;
    Host& host;
    std::uint32_t sheet;
    CellRef cell;
    std::uint32_t depth = 0;

    // One level deeper for its lifetime; false beyond the depth limit.
    class Level {
    public:
        explicit Level(Evaluator& e) noexcept : e_(e) { ++e_.depth; }
        ~Level() { --e_.depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;
        explicit operator bool() const noexcept { return e_.depth <= MAX_DEPTH; }

    private:
        Evaluator& e_;
    };

    // The node one level deeper: #CALC! beyond the limit.
    Ev eval(const Expr& node);
    Ev eval_inner(const Expr& node);
    // deref(eval(node)): a whole formula's result when node is its root.
    Value value(const Expr& node);
    // A one-area reference becomes its value; more or fewer areas #VALUE!, a lambda #CALC!.
    Value deref(const Ev& ev);

    // A named call: the reference functions here, everything else registered.
    Ev call(std::string_view name, std::span<const Expr> args);
    // A registered function with its arguments evaluated.
    Ev builtin(std::string_view name, std::span<const Expr> args);
    // The upper-case name of a registered function when the node is a bare name
    // that means nothing else.
    std::optional<std::string> function_by_name(const Expr& node);
    // Argument i read as a number; `fallback` when absent or omitted.
    Value arg_num(std::span<const Expr> args, std::size_t i, double fallback);

    // The areas of a reference node, or the error that stands for them.
    Ev reference_areas(const orlith_formula::ast::Reference& ref);
    // The cell's value, or the area's values as an array (large areas clipped).
    Value area_value(const Area& area);
    Ev offset(std::span<const Expr> args);
    Ev index(std::span<const Expr> args);
    Ev index_one(const Ev& target, double row, double col, double area, bool single_index);
    Ev xlookup(std::span<const Expr> args);

    orlith_core::date::DateSystem date_system() const;

private:
    Ev value_operators(const Expr& node);
    Ev unary(const Expr& node);
    Ev reference_operator(const Expr& node);
    Ev array_constant(const Expr& node);
    Ev invoke(const Expr& node);
    Ev name(std::string_view name);
    Ev aggregate(std::string_view name, std::span<const Expr> args);
    // An evaluated argument as a registered function receives it.
    orlith_functions::Arg argument(const Ev& e);
    // The area as `area_value` reads it: a large one clipped to the used range.
    Area clipped(const Area& area);
};

}  // namespace orlith_calc::eval
