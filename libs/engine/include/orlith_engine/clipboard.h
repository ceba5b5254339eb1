#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/shared.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine {

// The cells that "edit.copy" or "edit.cut" remembered. It shares the source
// snapshot, so later edits of the document do not reach it.
struct Clipboard {
    std::string text;  // the plain text produced at copy time
    // The source ranges of a copy of several ranges; empty for one range.
    std::vector<orlith_core::addr::RangeRef> areas;
    orlith_core::Shared<orlith_model::workbook::Workbook> wb;
    std::size_t sheet = 0;
    orlith_core::addr::RangeRef range;  // the source rectangle within `wb`
    orlith_core::addr::RangeRef first;  // the first range as the command received it
    std::uint64_t uid = 0;              // the document copied from
    bool cut = false;
};

}  // namespace orlith_engine
