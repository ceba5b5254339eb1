#pragma once

#include <compare>
#include <cstdint>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_formula/ast.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_calc::eval {

// A rectangle a formula reads, start top-left, on the sheet at that index.
struct PrecedentArea {
    std::uint64_t sheet = 0;
    orlith_core::addr::RangeRef range;

    friend constexpr auto operator<=>(const PrecedentArea&, const PrecedentArea&) = default;
};

struct Precedents {
    // In order of discovery, repeats kept.
    std::vector<PrecedentArea> areas;
    // Whatever the references cannot tell (names, computed references, the clock,
    // unknown functions) makes the formula recompute on every recalculation.
    bool volatile_ = false;
};

// What the formula on sheet `sheet` reads, from its tree alone: nothing is evaluated
// and nothing fails. Sheets named but missing contribute no area.
// What a tree reads, apart from where it stands: the nodes that read areas by
// themselves, in the walk's order, and whether the tree is volatile. Formulas filled
// down a column share a tree and find their areas from it without walking again.
struct TreeReads {
    std::vector<const orlith_formula::ast::Expr*> readers;
    bool volatile_ = false;
    bool computed_range = false;  // then areas need the whole tree
};
TreeReads tree_reads(const orlith_formula::ast::Expr& tree);

// A tree shared down a column reads its references moved by `shift`.
Precedents precedents(const orlith_formula::ast::Expr& tree, std::uint64_t sheet,
                      const orlith_model::workbook::Workbook& workbook, orlith_formula::ast::RefShift shift = {});
// The same into `out`, reusing its room: a rebuild asks for every formula's.
void precedents_into(const orlith_formula::ast::Expr& tree, std::uint64_t sheet,
                     const orlith_model::workbook::Workbook& workbook, Precedents& out,
                     orlith_formula::ast::RefShift shift = {});
// The same from the tree's reads.
void precedents_into(const TreeReads& reads, const orlith_formula::ast::Expr& tree, std::uint64_t sheet,
                     const orlith_model::workbook::Workbook& workbook, Precedents& out,
                     orlith_formula::ast::RefShift shift);

}  // namespace orlith_calc::eval
