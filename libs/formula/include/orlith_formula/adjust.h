#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <variant>

#include "orlith_core/addr.h"
#include "orlith_core/shared_str.h"
#include "orlith_formula/ast.h"

// Rewriting the references of formulas when rows, columns, cells or sheets change.
// Sheet names compare with ASCII letters folded; other characters must match exactly.
// A reference an edit destroys becomes the error literal #REF!.
namespace orlith_formula::adjust {

// One structural edit of one sheet. Indexes are zero-based.
struct Edit {
    // `count` rows (columns when `cols`) inserted before row (column) `at`.
    struct InsertLines {
        std::uint32_t at = 0;
        std::uint32_t count = 0;
        bool cols = false;
    };
    // Rows (columns) `at` to `at + count - 1` deleted.
    struct DeleteLines {
        std::uint32_t at = 0;
        std::uint32_t count = 0;
        bool cols = false;
    };
    // The block `from` cut and pasted with its top-left cell at `to`, on the same sheet.
    struct Move {
        orlith_core::addr::RangeRef from;
        orlith_core::addr::CellRef to;
    };
    // Cells inserted over `range`: those there and to the right move right by its width
    // (`shift_right`), or those there and below move down by its height.
    struct InsertCells {
        orlith_core::addr::RangeRef range;
        bool shift_right = false;
    };
    // The cells of `range` deleted: those to the right move left (`shift_left`), or
    // those below move up.
    struct DeleteCells {
        orlith_core::addr::RangeRef range;
        bool shift_left = false;
    };
    // The block `from` cut and pasted at `to` on the sheet named `sheet`.
    struct MoveToSheet {
        orlith_core::SharedStr sheet;
        orlith_core::addr::RangeRef from;
        orlith_core::addr::CellRef to;
    };

    using Variant = std::variant<InsertLines, DeleteLines, Move, InsertCells, DeleteCells, MoveToSheet>;

    template <typename T>
        requires std::is_constructible_v<Variant, T&&>
    Edit(T&& edit) : value(std::forward<T>(edit)) {}

    Variant value;
};

// The references of `tree` that point at `edited_sheet`, adjusted; `host_sheet` holds
// the formula and is what a reference without a sheet means. 3-D references stay.
ast::Expr adjust(ast::Expr tree, std::string_view host_sheet, std::string_view edited_sheet, const Edit& edit);

// One reference under the edit, whatever sheet it names; nothing when destroyed.
std::optional<ast::Reference> adjust_ref(const ast::Reference& ref, const Edit& edit);

// References to the deleted sheet become #REF!; a 3-D span losing an end sheet shrinks
// by one sheet. `names` are the sheets in tab order, the deleted one included.
ast::Expr delete_sheet(ast::Expr tree, std::string_view deleted, std::span<const std::string_view> names);

// References and sheet-qualified names of `old_name` now name `new_name`.
ast::Expr rename_sheet(ast::Expr tree, std::string_view old_name, std::string_view new_name);

// Every coordinate without "$" moved by the offsets; one leaving the sheet makes its
// reference #REF!.
ast::Expr shift_relative(ast::Expr tree, std::int64_t rows, std::int64_t cols);

// The same, wrapping around the sheet's edges instead of failing.
ast::Expr shift_relative_wrapping(ast::Expr tree, std::int32_t rows, std::int32_t cols);

// Whether any reference has a coordinate without "$".
bool has_relative_refs(const ast::Expr& tree);

// Whether the tree reads the same when evaluated moved by a shift, as formulas filled
// or shared from one cell are: it evaluates nothing written elsewhere (defined names,
// table references, invoked lambdas, INDIRECT text), whose references must stay put.
bool reads_same_moved(const ast::Expr& tree);

// Whether every relative anchor of the tree moved by the shift stays on the sheet, so
// the moved tree needs no #REF!.
bool stays_on_sheet(const ast::Expr& tree, ast::RefShift shift);

}  // namespace orlith_formula::adjust
