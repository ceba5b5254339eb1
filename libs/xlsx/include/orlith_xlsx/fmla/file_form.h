#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_formula/ast.h"
#include "orlith_model/store/cell.h"

// Formula text between the program's form and the form stored in packages
// ("_xlfn." functions, "_xlpm." parameters, SINGLE, ANCHORARRAY, TRIMRANGE).
// Text that does not parse passes unchanged, without its leading "=".
namespace orlith_xlsx::fmla {

// A cell formula in file form, from its cached tree when it has one.
std::string to_file(const orlith_model::cell::Formula& formula);
// Program-form text, with or without one leading "=", in file form.
std::string text_to_file(std::string_view text);
// File-form text, with or without one leading "=", in program form.
std::string from_file(std::string_view text);
// The program-form tree of file-form text; none when it does not parse.
std::optional<orlith_formula::ast::Expr> from_file_tree(std::string_view text);

// A tree in file form: parameters prefixed, operators written as calls,
// function names prefixed. Structured references stay as they are.
orlith_formula::ast::Expr expr_to_file(const orlith_formula::ast::Expr& tree);

// LET and LAMBDA parameters, and their uses, with "_xlpm." before them;
// `scope` holds the parameter names already bound outside the tree.
orlith_formula::ast::Expr prefix_params(const orlith_formula::ast::Expr& tree,
                                        std::span<const std::string_view> scope = {});
// The name without a leading "_xlpm." in any ASCII case.
std::string_view strip_param_prefix(std::string_view name) noexcept;

}  // namespace orlith_xlsx::fmla
