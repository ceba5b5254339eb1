#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_engine::display {

// The status bar's figures for a selection.
struct Stats {
    std::uint64_t count = 0;    // cells holding a value that is not empty
    std::uint64_t numeric = 0;  // of those, the numbers
    double sum = 0;
    double min = 0;  // 0 without numbers
    double max = 0;
    std::optional<double> average;  // none without numbers

    // {"average", "count", "max", "min", "numeric", "sum"}; counts as integers.
    nlohmann::json serialize() const;
};

// Each cell once however the ranges overlap; rows hidden are left out, hidden
// columns are not. Costs the stored cells inside the used range only.
Stats stats(const orlith_model::sheet::Sheet& sheet, std::span<const orlith_core::addr::RangeRef> ranges);

}  // namespace orlith_engine::display
