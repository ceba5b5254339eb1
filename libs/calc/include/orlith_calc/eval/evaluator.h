#pragma once

#include <cstdint>
#include <memory>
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

namespace orlith_model::workbook {
struct DefinedName;
}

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

    // LET and lambda names; later entries shadow earlier ones. A lambda's body
    // sees only the entries from `scope_start` on: its captures and parameters.
    std::vector<Binding> bindings;
    std::size_t scope_start = 0;
    Host& host;
    std::uint32_t sheet;
    CellRef cell;
    // The formula's distance from the cell its tree was read for: a tree shared down
    // a column reads its relative references that much further on.
    orlith_formula::ast::RefShift shift;
    std::uint32_t depth = 0;
    // The defined names this evaluation met, each read once: a recursive lambda
    // name is called again and again. Names do not change while a formula computes.
    std::vector<std::pair<const orlith_model::workbook::DefinedName*, std::unique_ptr<const Expr>>> name_trees;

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

    // Puts `bindings` and `scope_start` back as they were at construction, also
    // when the guarded evaluation ends in an error.
    class BindingsMark {
    public:
        explicit BindingsMark(Evaluator& e) noexcept : e_(e), size_(e.bindings.size()), start_(e.scope_start) {}
        ~BindingsMark() {
            e_.bindings.erase(e_.bindings.begin() + static_cast<std::ptrdiff_t>(size_), e_.bindings.end());
            e_.scope_start = start_;
        }
        BindingsMark(const BindingsMark&) = delete;
        BindingsMark& operator=(const BindingsMark&) = delete;

    private:
        Evaluator& e_;
        std::size_t size_;
        std::size_t start_;
    };

    // The node one level deeper: #CALC! beyond the limit.
    Ev eval(const Expr& node);
    Ev eval_inner(const Expr& node);
    // deref(eval(node)): a whole formula's result when node is its root.
    Value value(const Expr& node);
    // A one-area reference becomes its value; more or fewer areas #VALUE!, a lambda #CALC!.
    Value deref(const Ev& ev);

    // A LET or lambda name, a defined name, else a table's data rows; #NAME? for none.
    Ev name(std::string_view text);
    // The defined name's formula as this cell reads it; null when it does not parse.
    const Expr* name_tree(const orlith_model::workbook::DefinedName& defined);
    // The innermost visible binding of a name, ASCII case ignored; null when none.
    const Ev* binding(std::string_view name) const noexcept;
    // A named call: the evaluator's own forms, everything else registered.
    Ev call(std::string_view name, std::span<const Expr> args);
    // A registered function with its arguments evaluated, else a lambda of that name.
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
    // The area as `area_value` reads it: a large one clipped to the used range.
    Area clipped(const Area& area);
    Ev offset(std::span<const Expr> args);
    Ev index(std::span<const Expr> args);
    Ev index_one(const Ev& target, double row, double col, double area, bool single_index);
    Ev xlookup(std::span<const Expr> args);
    // A whole-row or whole-column area ending at its sheet's last used row and column.
    Area trim_lines(const Area& area);

    // Which blank edges a trim drops.
    struct TrimFlags {
        bool leading_rows = false;
        bool trailing_rows = false;
        bool leading_cols = false;
        bool trailing_cols = false;
    };
    // The flags of one TRIMRANGE code, for rows or for columns.
    struct TrimPair {
        bool leading = false;
        bool trailing = false;
    };
    // A one-area reference or an array without its blank edges; other values as they are.
    Ev trim_ev(const Ev& e, const TrimFlags& flags);
    // A trim operator applied to its operand.
    Ev trim_ref(const Expr& operand, orlith_formula::ast::TrimMode mode);
    // TRIMRANGE's trim code at `position`; 3 when absent.
    orlith_core::value::ErrorOr<TrimPair> trim_mode(std::span<const Expr> args, std::size_t position);

    // The lambda's parameters bound to the evaluated arguments, then its body.
    Ev apply_lambda(const Lambda& lambda, std::span<const Expr> args);
    // The body evaluated with the lambda's captures and these parameter values only.
    Ev call_lambda_values(const Lambda& lambda, std::span<const Ev> params);
    // The lambda a higher-order function calls: a lambda value, or a registered
    // function named bare and wrapped in a lambda of `arity` parameters.
    std::optional<orlith_core::Shared<Lambda>> lambda_arg(const Expr& node, std::size_t arity);

    orlith_core::date::DateSystem date_system() const;

private:
    Ev value_operators(const Expr& node);
    Ev unary(const Expr& node);
    Ev reference_operator(const Expr& node);
    Ev array_constant(const Expr& node);
    Ev invoke(const Expr& node);
    Ev structured(const orlith_formula::ast::StructRef& ref);

    // The special forms; each checks its own argument count.
    Ev if_form(std::span<const Expr> args);
    Ev ifs(std::span<const Expr> args);
    Ev if_error(std::span<const Expr> args, bool na_only);
    Ev choose(std::span<const Expr> args);
    Ev switch_form(std::span<const Expr> args);
    Ev row_or_column(std::span<const Expr> args, bool row);
    Ev rows_or_columns(std::span<const Expr> args, bool rows);
    Ev text(std::span<const Expr> args);
    Ev formula_of(std::span<const Expr> args, bool as_text);
    Ev sheet_number(std::span<const Expr> args, bool count);
    Ev indirect(std::span<const Expr> args);
    Ev trim_range(std::span<const Expr> args);
    Ev cell_info(std::span<const Expr> args);
    Ev let(std::span<const Expr> args);
    Ev lambda(std::span<const Expr> args);
    Ev is_omitted(std::span<const Expr> args);
    Ev higher_order(std::string_view name, std::span<const Expr> args);
    // GROUPBY and PIVOTBY with a bare function name as their function argument.
    Ev summarize(std::string_view name, std::span<const Expr> args, std::size_t function_arg);
    Ev aggregate(std::string_view name, std::span<const Expr> args);
    // SUBTOTAL, or AGGREGATE when `with_options`.
    Ev subtotal(std::span<const Expr> args, bool with_options);
    // An evaluated argument as a registered function receives it.
    orlith_functions::Arg argument(const Ev& e);
    // The area ending at its sheet's last used row and column, kept within itself;
    // its top-left cell alone on a sheet without cells.
    Area clip_to_used(const Area& area);
};

}  // namespace orlith_calc::eval
