#pragma once

#include <cstddef>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {

// What the format painter picked up: the formats of a block as they were then.
struct PainterState {
    orlith_core::Shared<orlith_model::workbook::Workbook> wb;
    std::size_t sheet = 0;
    orlith_core::addr::RangeRef range;
    bool sticky = false;  // survives a successful paint
};

}  // namespace orlith_engine
