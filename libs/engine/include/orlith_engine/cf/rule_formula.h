#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_core/value.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::cf {

// A rule formula parsed once for a format, so that each cell shifts the tree
// instead of printing and parsing text; none when the text does not parse.
std::optional<orlith_formula::ast::Expr> parse_rule_formula(std::string_view text);

// What `evaluate_relative` gives for a tree that is a lone literal at any cell but the anchor (where the
// text is read as written); none for any other tree.
std::optional<orlith_core::value::Value> literal_value(const orlith_model::workbook::Workbook& book,
                                                       std::uint32_t sheet,
                                                       const std::optional<orlith_formula::ast::Expr>& tree);

// What evaluate(relative(text, anchor, cell)) gives, from the tree of `text`.
orlith_core::value::Value evaluate_relative(const orlith_model::workbook::Workbook& book, std::uint32_t sheet,
                                            std::uint32_t anchor_row, std::uint32_t anchor_col, std::uint32_t row,
                                            std::uint32_t col, std::string_view text,
                                            const std::optional<orlith_formula::ast::Expr>& tree);

}  // namespace orlith_engine::cf
