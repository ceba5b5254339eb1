#pragma once

#include <cstddef>
#include <cstdint>

#include "orlith_core/shared.h"
#include "orlith_pages/page_grid.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_ui::paper_view {

// The page layout view's geometry of one sheet and the key it was built under.
// The sheet's handle is held, not its address: a freed sheet's address could come
// back for another sheet, and the handle changes with every change of the sheet,
// even the ones that leave `generation` alone.
struct PageCache {
    std::uint64_t uid = 0;
    std::uint64_t generation = 0;
    std::size_t sheet = 0;
    orlith_model::workbook::SheetHandle sheet_handle;
    orlith_core::Shared<orlith_pages::PageGrid> grid;
};

}  // namespace orlith_ui::paper_view
