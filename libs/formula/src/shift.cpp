/*
 * Moves the relative parts of a formula's references by a row and column distance, and answers
 * questions about how a tree would react to a move. Both shift functions set up a Shifter, which
 * maps over the tree and works down from node to reference shape to single index. An index that
 * cannot be placed travels back up as an empty optional and turns the whole reference into a #REF!
 * error.
 */
#include <cstdint>
#include <optional>

#include "orlith_core/num.h"
#include "orlith_formula/adjust.h"

namespace orlith_formula::adjust {

using ast::Expr;
using ast::LineSpan;
using ast::RefAnchor;
using ast::RefKind;
using ast::Reference;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;

namespace {

// Moves one relative index; nothing when it leaves the sheet (or, wrapping, never).
struct Shifter {
    std::int64_t rows = 0;
    std::int64_t cols = 0;
    bool wrap = false;

    std::optional<std::uint32_t> index(std::uint32_t i, bool absolute, bool is_col) const noexcept {
        if (absolute) return i;
        const std::int64_t size = std::int64_t{is_col ? MAX_COL : MAX_ROW} + 1;
        // The strict shift takes 64-bit distances, so the sum itself can overflow; that counts as
        // leaving the sheet.
        const auto moved = orlith_core::num::checked_add<std::int64_t>(i, is_col ? cols : rows);
        if (!moved) return std::nullopt;
        if (wrap) {
            // The remainder keeps the sign of the dividend: row 0 moved by -1 gives -1, and adding
            // the size 1048576 lands on the last row, 1048575.
            const std::int64_t r = *moved % size;
            return static_cast<std::uint32_t>(r < 0 ? r + size : r);
        }
        if (*moved < 0 || *moved >= size) return std::nullopt;
        return static_cast<std::uint32_t>(*moved);
    }

    std::optional<RefAnchor> anchor(RefAnchor a) const noexcept {
        const auto row = index(a.row, a.row_abs, false);
        const auto col = index(a.col, a.col_abs, true);
        if (!row || !col) return std::nullopt;
        a.row = *row;
        a.col = *col;
        return a;
    }

    std::optional<RefKind> kind(const RefKind& k) const noexcept {
        switch (k.kind()) {
            case RefKind::Cell: {
                const auto a = anchor(k.first());
                if (!a) return std::nullopt;
                return RefKind::cell(*a);
            }
            case RefKind::Range: {
                const auto a = anchor(k.first());
                const auto b = anchor(k.second());
                // One lost corner loses the range; it is not clipped to the edge.
                if (!a || !b) return std::nullopt;
                return RefKind::range(*a, *b);
            }
            case RefKind::Rows:
            case RefKind::Cols: {
                const bool is_col = k.kind() == RefKind::Cols;
                LineSpan lines = k.lines();
                const auto first = index(lines.first, lines.first_abs, is_col);
                const auto last = index(lines.last, lines.last_abs, is_col);
                if (!first || !last) return std::nullopt;
                lines.first = *first;
                lines.last = *last;
                return is_col ? RefKind::cols(lines) : RefKind::rows(lines);
            }
        }
        return k;
    }

    Expr apply(Expr tree) const {
        return std::move(tree).map([this](Expr node) {
            if (!node.is(Expr::Kind::Ref)) return node;
            const auto moved = kind(node.as_ref().kind);
            if (!moved) return Expr::error(orlith_core::value::CellError::Ref);
            // The sheet part is carried over, so Sheet2!A1 stays on Sheet2.
            return Expr::ref(Reference{node.as_ref().sheet, *moved});
        });
    }
};

bool is_relative(const RefKind& k) noexcept {
    switch (k.kind()) {
        case RefKind::Cell:
            return !k.first().row_abs || !k.first().col_abs;
        case RefKind::Range:
            return !k.first().row_abs || !k.first().col_abs || !k.second().row_abs || !k.second().col_abs;
        case RefKind::Rows:
        case RefKind::Cols:
            return !k.lines().first_abs || !k.lines().last_abs;
    }
    return false;
}

}  // namespace

Expr shift_relative(Expr tree, std::int64_t rows, std::int64_t cols) {
    return Shifter{rows, cols, false}.apply(std::move(tree));
}

Expr shift_relative_wrapping(Expr tree, std::int32_t rows, std::int32_t cols) {
    // With 32-bit distances the 64-bit sum cannot overflow, so wrapping finds a place for every
    // index.
    return Shifter{rows, cols, true}.apply(std::move(tree));
}

bool has_relative_refs(const Expr& tree) {
    for (const Reference* ref : tree.references())
        if (is_relative(ref->kind)) return true;
    return false;
}

// False when the tree holds a name, a structured reference, an invocation or an INDIRECT call,
// which finds its target from text rather than from a Ref node. Plain references play no part in
// the answer.
bool reads_same_moved(const Expr& tree) {
    bool fixed = false;
    tree.walk([&](const Expr& e) {
        fixed = fixed || e.is(Expr::Kind::Name) || e.is(Expr::Kind::Struct) || e.is(Expr::Kind::Invoke) ||
                (e.is(Expr::Kind::Call) && e.call_name() == "INDIRECT");
    });
    return !fixed;
}

// Checks without building a moved tree; one reference that cannot move is enough to fail, and a
// tree without references passes.
bool stays_on_sheet(const Expr& tree, ast::RefShift shift) {
    for (const Reference* ref : tree.references())
        if (!ref->kind.can_move(shift)) return false;
    return true;
}

}  // namespace orlith_formula::adjust
