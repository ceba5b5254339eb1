#pragma once

// JSON form of references: a cell is {"row": r, "col": c} (or [r, c]), a range
// {"start": cell, "end": cell} (or [start, end]), zero-based and without the
// sheet limits; corners stay in the order given. Optional ranges, lists of
// ranges and lists of (cell, x) pairs come from the engine's optional, vector
// and pair codecs.

#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/json/record.h"

namespace orlith_core::addr {

// A sheet's list of (cell, item) pairs, written [[cell, item], ...] with the
// item in its own form (in-cell pictures, for one).
template <typename T>
using CellPairs = std::vector<std::pair<CellRef, T>>;

}  // namespace orlith_core::addr

template <>
struct orlith_core::json::Record<orlith_core::addr::CellRef> {
    static constexpr std::string_view name = "CellRef";
    static constexpr FieldOps fields[] = {
        field<&addr::CellRef::row>("row"),
        field<&addr::CellRef::col>("col"),
    };
};

template <>
struct orlith_core::json::Record<orlith_core::addr::RangeRef> {
    static constexpr std::string_view name = "RangeRef";
    static constexpr FieldOps fields[] = {
        field<&addr::RangeRef::start>("start"),
        field<&addr::RangeRef::end>("end"),
    };
};
