#pragma once

#include <cstdint>
#include <span>

#include "orlith_core/result.h"
#include "orlith_formula/ast.h"
#include "orlith_xlsx/xls/formula/links.h"

namespace orlith_xlsx::xls::formula {

inline constexpr std::size_t MAX_FORMULA = 16'384;  // bytes of tokens
inline constexpr std::size_t MAX_STACK = 16'384;
inline constexpr int MAX_DEPTH = 256;

// Cell and Shared formulas take a value-class area as the file meant it: the value
// where the area meets the formula's cell ("@"). An Array formula's cells and a
// name take areas whole.
enum class Context : std::uint8_t { Cell, Shared, Array, Name };

// A BIFF8 token stream and its extra data to a syntax tree, for the formula of the cell
// at base (zero-based; 0, 0 for names). A failure is a phrase naming what was in the
// way, to go inside a warning sentence. Operands are put in parentheses where the
// printed text would otherwise read back with another meaning.
orlith_core::Result<orlith_formula::ast::Expr> decode(std::span<const std::uint8_t> formula,
                                                      std::span<const std::uint8_t> extra, std::uint32_t base_row,
                                                      std::uint32_t base_col, Context context, const Links& links);

}  // namespace orlith_xlsx::xls::formula
