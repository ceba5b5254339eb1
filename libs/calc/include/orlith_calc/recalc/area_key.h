#pragma once

#include <cstdint>

#include "orlith_calc/fx_hash.h"
#include "orlith_core/addr.h"

namespace orlith_calc::recalc {

// An area of one sheet, as a pass keeps the values read from it and an index
// the cells it covers.
struct AreaKey {
    std::uint64_t sheet = 0;
    orlith_core::addr::RangeRef range;

    friend constexpr bool operator==(const AreaKey&, const AreaKey&) = default;
};

constexpr std::uint64_t fx_hash(const AreaKey& key) noexcept {
    FxHasher h;
    h.write(key.sheet);
    h.write(key.range.start.row);
    h.write(key.range.start.col);
    h.write(key.range.end.row);
    h.write(key.range.end.col);
    return h.finish();
}

}  // namespace orlith_calc::recalc
