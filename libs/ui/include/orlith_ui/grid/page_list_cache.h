#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_ui::grid {

// The page break preview's pages of one sheet at one document change.
struct PageListCache {
    std::uint64_t doc = 0;
    std::uint64_t generation = 0;
    // The generation moves only with undo entries; a workbook written in place gets a new identity.
    const void* workbook = nullptr;
    std::uint32_t sheet = 0;
    std::vector<std::pair<orlith_core::addr::RangeRef, std::uint32_t>> pages;  // (range, page number)
};

}  // namespace orlith_ui::grid
