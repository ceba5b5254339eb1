#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_formula/ast.h"

namespace orlith_model::workbook {

// A defined name, workbook-level or local to one sheet.
struct DefinedName {
    std::string name;  // in its own letter case
    std::optional<std::uint64_t> scope;  // the sheet's index; absent for the workbook; may name no sheet
    std::string formula;  // without the leading "="
    std::string comment;
    bool hidden = false;

    bool operator==(const DefinedName&) const = default;
};

// Whether a name's formula is a LAMBDA: after leading "=" and then white space,
// "LAMBDA(" in any ASCII case.
bool is_lambda_formula(std::string_view formula) noexcept;

// Calls whose function name equals one of `names` (ASCII case ignored, first
// match wins) take that spelling; every other node stays as it is.
orlith_formula::ast::Expr spell_calls(orlith_formula::ast::Expr tree, const std::vector<std::string>& names);

}  // namespace orlith_model::workbook
