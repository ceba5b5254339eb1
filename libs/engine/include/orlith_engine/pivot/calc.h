#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_calc/eval/function_ref.h"
#include "orlith_core/result.h"
#include "orlith_core/value.h"
#include "orlith_engine/pivot/name_index.h"
#include "orlith_formula/ast.h"

namespace orlith_model::features {
struct PivotTable;
}
namespace orlith_model::workbook {
class Workbook;
}

// Calculated fields: formulas over a pivot table's fields, compiled once and
// evaluated on the field totals of each report cell.
namespace orlith_engine::pivot_calc {

using orlith_core::value::Value;
using orlith_formula::ast::Expr;
using orlith_model::workbook::Workbook;

inline constexpr std::size_t MAX_FORMULA_BYTES = 8192;  // after trimming and dropping one "="
inline constexpr std::size_t MAX_CALC_FIELDS = 256;
inline constexpr std::size_t MAX_NESTING = 64;

// The name that stands for the k-th field of a compiled formula: "__pcf{k}".
// Every name in a compiled tree begins with PLACEHOLDER_PREFIX.
inline constexpr std::string_view PLACEHOLDER_PREFIX = "__pcf";
std::string placeholder(std::size_t k);

// Every field reference of `expr` is the placeholder of its index in `names`.
struct Compiled {
    std::vector<std::string> names;  // as the resolver gave them, distinct ignoring ASCII case, first use first
    Expr expr;
};

// A written field name to the field's stored name; the view must outlive the compile.
using Resolver = orlith_calc::eval::FunctionRef<std::optional<std::string_view>(std::string_view)>;
// The value of a source field in the report cell being computed.
using FieldValue = orlith_calc::eval::FunctionRef<Value(std::string_view)>;

// Formula text (with or without "=") to a tree over placeholders, or the user's message.
orlith_core::Result<Compiled> compile(std::string_view formula, Resolver resolve);

// The formula with the k-th value bound to the k-th name (Empty past the end of
// `values`); Empty gives 0 and an array its top-left value.
Value eval(const Workbook& book, const Compiled& compiled, std::span<const Value> values);

// A value as a literal node; an array stands for its top-left value, a blank for 0.
Expr literal(const Value& value);

// The calculated fields of one pivot table. It owns everything it holds.
class CalcSet {
public:
    // The first MAX_CALC_FIELDS calculated fields, each compiled against the source
    // field names and the set's own names.
    static CalcSet make(const orlith_model::features::PivotTable& table, std::span<const std::string> source_names);

    const std::vector<std::string>& names() const noexcept { return names_; }
    // One entry per name: the compiled formula or its compile message.
    const std::vector<orlith_core::Result<Compiled>>& compiled() const noexcept { return compiled_; }

    // The first calculated field of that name, trimmed and ASCII case ignored.
    std::optional<std::size_t> index(std::string_view name) const;

    // The field's value in one report cell; the source fields' values come from
    // `field_value`, and each calculated field is worked out at most once.
    Value value(const Workbook& book, std::size_t index, FieldValue field_value) const;
    // The worker behind `value`: `memo` and `in_progress` hold one entry per name.
    Value value_in(const Workbook& book, std::size_t index, FieldValue field_value,
                   std::vector<std::optional<Value>>& memo, std::vector<bool>& in_progress,
                   std::size_t depth) const;

    // Whether the field reaches itself through its formula and the formulas it uses.
    bool is_cyclic(std::size_t index) const;
    // The source fields the field needs, each once, in the order first met.
    std::vector<std::string> source_refs(std::size_t index) const;

private:
    // The calculated fields that a compiled formula's names refer to.
    std::vector<std::size_t> calc_refs(std::size_t index) const;

    std::vector<std::string> names_;
    NameIndex by_name_;  // of names_
    std::vector<orlith_core::Result<Compiled>> compiled_;
    // Per field, per entry of its `Compiled::names`: the calculated field it is, if any.
    std::vector<std::vector<std::optional<std::size_t>>> links_;
};

}  // namespace orlith_engine::pivot_calc
