#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_formula/ast.h>
#include <orlith_model/scan/formula.h>
#include <orlith_model/store/store.h>

// Rewriting the formulas a formula scan listed: sheet deletion and renaming,
// table renaming, header synchronisation, reference mappings, name renaming.
namespace orlith_model::scan {

using orlith_core::addr::RangeRef;

// When a rewritten formula replaces the one in its cell.
enum class InstallWhen : std::uint8_t {
    // Every formula whose tree is available is rebuilt, changed or not.
    Always,
    // The printed tree differs from the stored text, or the array range changed.
    TextOrArrayChanged,
    // The rewriting function reported a change.
    Reported,
};

struct FormulaRewrite {
    // The tree of the formula at `pos`, rewritten; sets `changed` when it changed
    // something (read only under InstallWhen::Reported).
    std::function<orlith_formula::ast::Expr(orlith_formula::ast::Expr tree, CellRef pos, bool& changed)> tree;
    // The array range the new formula carries; left empty, the old one.
    std::function<std::optional<RangeRef>(const RangeRef& array)> array;
    InstallWhen when = InstallWhen::Always;
};

// Rewrites each listed formula, in list order, and installs the new formula in
// the cell at its position when the rule says so. A formula that has no tree
// and whose text does not parse, and a position that no longer holds a cell,
// are passed over. Returns the positions that got a new formula.
std::vector<CellRef> rewrite_formulas(store::CellStore& store, std::span<const FormulaEntry> list,
                                      const FormulaRewrite& rewrite);

}  // namespace orlith_model::scan
