#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "orlith_core/value.h"
#include "orlith_formula/ast.h"
#include "orlith_model/features/validation.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cmd::data {

// The first rule of the sheet with a range holding the cell; null when none does.
const orlith_model::features::Validation* governing_rule(const orlith_model::sheet::Sheet& sheet,
                                                         std::uint32_t row, std::uint32_t col);

// The rule's own error message, else the default one.
std::string refusal_text(const orlith_model::features::Validation& rule);

// Tests entries against one rule of one sheet of a workbook, both outliving it.
// A check whose entry equals the cell's present value reads the workbook
// itself, so what such checks read from it alone (a bound without relative
// references, a list's items) is worked out once and then reused.
class RuleCheck {
public:
    RuleCheck(const orlith_model::workbook::Workbook& wb, std::size_t sheet,
              const orlith_model::features::Validation& rule);

    // Whether the rule refuses the input typed at (row, col).
    bool refuses(std::uint32_t row, std::uint32_t col, std::string_view input);

private:
    // A rule formula, parsed once.
    struct Formula {
        std::string_view text;
        std::optional<orlith_formula::ast::Expr> tree;
        // Reads the same at every cell of the rule on one workbook.
        bool fixed = false;
        // A lone literal: the same on every workbook too.
        std::optional<orlith_core::value::Value> literal;
        std::optional<orlith_core::value::Value> memo;
    };
    class Trial;

    static Formula formula(const orlith_model::workbook::Workbook& wb, std::size_t sheet, std::string_view text);
    orlith_core::value::Value value_of(Formula& formula, Trial& trial, std::uint32_t row, std::uint32_t col);
    bool bounds_hold(double x, Trial& trial, std::uint32_t row, std::uint32_t col);
    bool listed(std::string_view input, Trial& trial);

    const orlith_model::workbook::Workbook& wb_;
    std::size_t sheet_;
    const orlith_model::features::Validation& rule_;
    Formula f1_;
    std::optional<Formula> f2_;
    // The list's items with A-Z folded to lower case, once built.
    std::optional<std::unordered_set<std::string>> items_;
};

}  // namespace orlith_engine::cmd::data
