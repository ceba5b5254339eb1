// Shaping of a formula cell's result and the spill test of a pass.
#include <algorithm>
#include <string_view>

#include "orlith_calc/recalc/pass_host.h"
#include "orlith_model/scan/range.h"
#include "range_overlap.h"

namespace orlith_calc::recalc {

using orlith_core::addr::CellRef;
using orlith_core::value::Array;
using orlith_core::value::CellError;
using orlith_formula::ast::Expr;

namespace {

constexpr std::uint64_t SHEET_ROWS = 1'048'576;
constexpr std::uint64_t SHEET_COLS = 16'384;

bool meets(const RangeRef& a, const RangeRef& b) noexcept { return intersection(a, b).has_value(); }

// GROUPBY and PIVOTBY show their empty cells as empty.
bool keeps_empty_elements(const Expr& tree) {
    if (tree.kind() != Expr::Kind::Call) return false;
    const std::string_view name = tree.call_name();
    return name == "GROUPBY" || name == "PIVOTBY";
}

Array zero_for_empty(const Array& array) {
    Array out = array;
    for (Value& v : out.data)
        if (v.is_empty()) v = Value::number(0);
    return out;
}

}  // namespace

// The sums are made in 64 bits so they cannot wrap. Rows count from 0: from row 1,048,574 an array
// of 2 rows ends at 1,048,575 and fits, one of 3 rows gives nothing. A dimension of 0 is treated
// as 1.
std::optional<RangeRef> PassHost::spill_target(CellRef anchor, const Array& array) noexcept {
    const std::uint64_t last_row = std::uint64_t{anchor.row} + std::max<std::size_t>(array.rows, 1) - 1;
    const std::uint64_t last_col = std::uint64_t{anchor.col} + std::max<std::size_t>(array.cols, 1) - 1;
    if (last_row >= SHEET_ROWS || last_col >= SHEET_COLS) return std::nullopt;
    return RangeRef{anchor, {static_cast<std::uint32_t>(last_row), static_cast<std::uint32_t>(last_col)}};
}

// Reduces a result to the one value the cell itself shows. Only an array larger than one by one is
// recorded in spills; its first element becomes the cell's own value, or a spill error does if the
// target is blocked.
Value PassHost::shape(const CellKey& cell, const Expr& tree, Value value) {
    if (value.is_empty()) return Value::number(0);
    if (!value.is_array()) return value;
    const Array& array = value.as_array();
    if (!keeps_empty_elements(tree) &&
        std::any_of(array.data.begin(), array.data.end(), [](const Value& v) { return v.is_empty(); }))
        value = Value::from(zero_for_empty(array));
    const Array& shaped = value.as_array();
    Value own = shaped.data.empty() ? Value() : shaped.data.front();
    if (shaped.rows <= 1 && shaped.cols <= 1) return own;
    // The spill is recorded first and taken back if blocked. Both steps raise the sheet's change
    // count, so area reads stamped earlier no longer match, even when nothing stays laid out.
    spills.set(cell, value);
    if (spill_blocked(cell, shaped)) {
        spills.erase(cell);
        return Value::error(CellError::Spill);
    }
    return own;
}

// Checks stored obstacles in turn: the sheet's edge, merged cells, a table around the anchor,
// occupied cells, then spills of other anchors. A sheet the book does not have blocks nothing once
// the target fits.
bool PassHost::spill_blocked(const CellKey& anchor, const Array& array) const {
    const auto target = spill_target(anchor.cell, array);
    if (!target) return true;
    const auto* sheet = book_->sheet(anchor.sheet);
    if (!sheet) return false;
    for (const RangeRef& merge : sheet->merges)
        if (meets(merge, *target)) return true;
    if (sheet->table_at(anchor.cell.row, anchor.cell.col)) return true;
    if (orlith_model::scan::spill_blocked(sheet->cells, *target)) return true;
    // An existing spill blocks unless its formula is computed again in this pass.
    for (const auto& [other, range] : *sheet->spill_ranges) {
        if (other == anchor.cell || formulas.contains(CellKey{anchor.sheet, other})) continue;
        // Its anchor holds no spilled value.
        const auto both = intersection(range, *target);
        // If B1 spills over B1:B5 and the target is A1:B1, they share only the anchor B1, which
        // does not count as a block here. A target of A2:B2 would hit B2 and be blocked.
        if (both && !(both->start == other && both->end == other)) return true;
    }
    return false;
}

// For a formula of this pass the answer comes from its new result, never from the spill stored on
// the sheet, which may have had another size.
std::optional<RangeRef> PassHost::spill_range(std::uint32_t sheet, std::uint32_t row, std::uint32_t col) {
    const CellKey anchor{sheet, {row, col}};
    if (const std::optional<std::size_t> n = formulas.number(anchor)) {
        // Computing has to come before the lookup, since shape records the spill as part of the
        // cell's computation.
        compute_number(*n);
        const Value* array = spills.find(anchor);
        if (!array) return std::nullopt;
        const auto* s = book_->sheet(sheet);
        if (!s) return std::nullopt;
        const auto target = spill_target(anchor.cell, array->as_array());
        if (!target) return std::nullopt;
        const bool merged = std::any_of(s->merges.begin(), s->merges.end(),
                                        [&](const RangeRef& m) { return meets(m, *target); });
        if (merged || orlith_model::scan::spill_blocked(s->cells, *target)) return std::nullopt;
        return target;
    }
    const auto* s = book_->sheet(sheet);
    if (!s) return std::nullopt;
    const auto* spill = s->spill_ranges->find(anchor.cell);
    if (!spill) return std::nullopt;
    return spill->range;
}

void PassHost::for_each_spill(std::uint32_t sheet, eval::FunctionRef<void(const RangeRef&)> f) {
    Host::for_each_spill(sheet, f);
    spills.for_each_on_sheet(sheet, [&](const CellRef& anchor, const Value& array) {
        // An array that would run past the sheet's edge has no target and is passed over.
        if (const auto target = spill_target(anchor, array.as_array())) f(*target);
    });
}

}  // namespace orlith_calc::recalc
