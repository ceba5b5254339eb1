/*
 * Runs a range through the formula engine's reference adjustment, so a plain range follows a
 * structural edit exactly as a formula reference would, and gives none when the edit leaves
 * nothing of it.
 */
#include "orlith_engine/cmd/sheet.h"

namespace orlith_engine::cmd::sheet {

std::optional<orlith_core::addr::RangeRef> map_range(const orlith_core::addr::RangeRef& range,
                                                     const orlith_formula::adjust::Edit& edit) {
    namespace ast = orlith_formula::ast;
    // The sheet stays unset: the range is adjusted purely by its row and column corners.
    const ast::Reference ref{
        .sheet = {},
        .kind = ast::RefKind::range(ast::RefAnchor{.row = range.start.row, .col = range.start.col},
                                    ast::RefAnchor{.row = range.end.row, .col = range.end.col}),
    };
    const std::optional<ast::Reference> moved = orlith_formula::adjust::adjust_ref(ref, edit);
    if (!moved) return std::nullopt;
    return moved->range();
}

}  // namespace orlith_engine::cmd::sheet
