#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_core/value.h"

namespace orlith_model::sheet {

using orlith_core::addr::CellRef;
using orlith_core::addr::RangeRef;
using orlith_core::value::Array;
using orlith_core::value::Value;

// A dynamic-array result laid out on the sheet: the range it covers, whose
// top-left cell is the anchor (the formula's own cell), and its elements.
struct Spill {
    RangeRef range;
    orlith_core::Shared<Array> values;
};

// The spills of one sheet, keyed by anchor. Ranges never overlap, so a position
// lies in at most one. A copy shares every array: it copies the tables only.
class SpillRanges {
public:
    using Ranges = std::map<CellRef, RangeRef>;

    // (anchor, range) pairs in anchor order.
    Ranges::const_iterator begin() const noexcept { return ranges_.begin(); }
    Ranges::const_iterator end() const noexcept { return ranges_.end(); }
    std::size_t size() const noexcept { return ranges_.size(); }
    bool empty() const noexcept { return ranges_.empty(); }

    // The spill anchored at the cell, or null.
    const Spill* find(CellRef anchor) const noexcept;
    // The spill whose range holds the position, its anchor included, or null.
    const Spill* covering(std::uint32_t row, std::uint32_t col) const noexcept;
    // The value spilled into the position: null at an anchor and outside every
    // range, Empty where the array holds fewer elements than its shape.
    const Value* value_at(std::uint32_t row, std::uint32_t col) const noexcept;

    // Lays the array out from the anchor over its rows and columns, replacing the
    // anchor's own spill. Refused (false, nothing changes) when the array has no
    // rows or columns, the range would leave the sheet, or it meets another spill.
    bool set(CellRef anchor, orlith_core::Shared<Array> values);
    // Removes the anchor's spill and gives its range; none when it had none.
    std::optional<RangeRef> erase(CellRef anchor);
    void clear() noexcept;

private:
    bool meets_other(const RangeRef& range, CellRef anchor) const noexcept;
    void remove_block(const RangeRef& range) noexcept;

    Ranges ranges_;
    // Every spill under its block key (see spill_ranges.cpp): a position lookup
    // searches one sorted run per level in use instead of every spill.
    std::map<std::uint64_t, Spill> blocks_;
    std::uint32_t levels_ = 0;  // bit h set while some spill sits at level h
};

}  // namespace orlith_model::sheet
