#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_calc::recalc {

// The value of formula text (one leading "=" optional) as if it stood in the cell,
// without changing the workbook: stored formulas are read, not recomputed, and the
// result is returned unshaped. Text that does not parse gives #NAME?.
orlith_core::value::Value evaluate(const orlith_model::workbook::Workbook& book, std::uint32_t sheet,
                                   std::uint32_t row, std::uint32_t col, std::string_view text);
orlith_core::value::Value evaluate_expr(const orlith_model::workbook::Workbook& book, std::uint32_t sheet,
                                        std::uint32_t row, std::uint32_t col,
                                        const orlith_formula::ast::Expr& expression);

}  // namespace orlith_calc::recalc
