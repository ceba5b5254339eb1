#pragma once

#include <cstdint>

#include "orlith_model/store/store.h"

namespace orlith_model::store {

// Reads cells of a store one position at a time, keeping the band of the last
// read: a walk along a column searches the band list once per 64 rows instead
// of once per cell. Borrows the store, which must not be written meanwhile.
class CellCursor {
public:
    explicit CellCursor(const CellStore& store) noexcept : store_(store) {}

    // As CellStore::get.
    const Cell* get(std::uint32_t row, std::uint32_t col) noexcept;

private:
    const CellStore& store_;
    std::uint32_t key_ = UINT32_MAX;  // no band key is this large
    const Band* band_ = nullptr;      // the band under key_, null when the store has none
};

// Asks the processor to fetch the cells of the store's row `row` into cache, so a
// read of them a little later does not wait on memory. Reads nothing it fetches.
void prefetch_row(const CellStore& store, std::uint32_t row) noexcept;

}  // namespace orlith_model::store
