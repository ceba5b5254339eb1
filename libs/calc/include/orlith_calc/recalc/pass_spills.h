#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>

#include "orlith_calc/cell_key.h"
#include "orlith_calc/fx_hash.h"
#include "orlith_core/addr.h"
#include "orlith_core/value.h"

namespace orlith_calc::recalc {

// The array results of a pass that spill, by anchor, each an array value of more
// than one element. Indexed per sheet as well, so a cell read looks at the
// anchors near its row instead of every spill.
class PassSpills {
public:
    PassSpills() = default;
    // The row index points into the anchors: a copy would point into the original's.
    PassSpills(const PassSpills&) = delete;
    PassSpills& operator=(const PassSpills&) = delete;
    PassSpills(PassSpills&&) noexcept = default;
    PassSpills& operator=(PassSpills&&) noexcept = default;

    std::size_t size() const noexcept { return by_anchor_.size(); }
    bool empty() const noexcept { return by_anchor_.empty(); }
    auto begin() const noexcept { return by_anchor_.begin(); }
    auto end() const noexcept { return by_anchor_.end(); }

    const orlith_core::value::Value* find(const CellKey& anchor) const noexcept { return by_anchor_.find(anchor); }
    bool contains(const CellKey& anchor) const noexcept { return by_anchor_.contains(anchor); }
    // Records the array (replacing the anchor's earlier one).
    void set(const CellKey& anchor, orlith_core::value::Value array);
    bool erase(const CellKey& anchor);
    bool on_sheet(std::uint64_t sheet) const noexcept { return sheets_.contains(sheet); }
    // How often the sheet's spills were recorded or erased: reads of the sheet
    // taken at another count may be out of date.
    std::uint64_t changes(std::uint64_t sheet) const noexcept {
        const std::uint64_t* n = changes_.find(sheet);
        return n ? *n : 0;
    }

    struct Covering {
        orlith_core::addr::CellRef anchor;
        const orlith_core::value::Value* array;
    };
    // The anchor first in (row, column) order whose array covers the position.
    std::optional<Covering> covering(std::uint64_t sheet, std::uint32_t row, std::uint32_t col) const;

    // f(anchor, array) for each spill of the sheet, in anchor order.
    template <typename F>
    void for_each_on_sheet(std::uint64_t sheet, F&& f) const {
        const SheetSpills* s = sheets_.find(sheet);
        if (!s) return;
        for (const auto& [anchor, array] : s->anchors) f(anchor, array);
    }

private:
    using Anchors = std::map<orlith_core::addr::CellRef, orlith_core::value::Value>;
    struct SheetSpills {
        Anchors anchors;
        // The first anchor of each row that holds one: while spills are a few rows
        // tall, a read looks up those rows rather than searching all anchors.
        FxMap<std::uint64_t, Anchors::const_iterator> row_firsts;
        // Never lowered: a bound on how far above a cell a covering anchor can lie.
        std::size_t max_rows = 1;
    };

    FxMap<CellKey, orlith_core::value::Value> by_anchor_;
    FxMap<std::uint64_t, SheetSpills> sheets_;
    FxMap<std::uint64_t, std::uint64_t> changes_;
};

}  // namespace orlith_calc::recalc
