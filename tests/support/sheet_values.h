#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/number_text.h"
#include "orlith_core/shared.h"
#include "orlith_core/value.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_testing {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;

inline CellRef cell(std::string_view a1) { return *CellRef::parse(a1); }
inline RangeRef range(std::string_view a1) { return *RangeRef::parse(a1); }

// Number cells over every cell of each range ("A1:A10").
inline void fill(orlith_model::sheet::Sheet& sheet, std::string_view a1) {
    for (const CellRef at : range(a1).iter()) sheet.set_value(at.row, at.col, Value::number(at.row + 1));
}

// A formula cell whose value is still empty.
inline void empty_formula(orlith_model::sheet::Sheet& sheet, std::string_view a1) {
    const CellRef at = cell(a1);
    sheet.set_cell(at.row, at.col,
                   orlith_model::cell::Cell{{}, orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make("=X1")), 0});
}

// A spill of `values` down from the anchor, the anchor holding a formula and the first value.
inline void spill_down(orlith_model::sheet::Sheet& sheet, std::string_view anchor, std::vector<Value> values) {
    const CellRef at = cell(anchor);
    // Numbers spill from a column constant, so recalculation lays out the same spill;
    // other values only serve sheets that are never recalculated.
    std::string text = "={";
    for (const Value& v : values)
        text += v.is_number() ? orlith_core::value::number_to_text(v.as_number()) + ";" : std::string("S();");
    text.back() = '}';
    if (text.find("S()") != std::string::npos) text = "=S()";
    sheet.set_cell(at.row, at.col,
                   orlith_model::cell::Cell{values.front(),
                                            orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text)), 0});
    const std::size_t rows = values.size();
    auto array = orlith_core::value::Array::make(rows, 1, std::move(values));
    sheet.spill_ranges.make_mut().set(at, orlith_core::Shared<orlith_core::value::Array>(std::move(*array)));
}

}  // namespace orlith_testing
