#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "orlith_model/style/table.h"

namespace orlith_model::features {

// A row or column that differs from the sheet's defaults. The default record
// means the same as no record.
struct LineInfo {
    std::optional<float> size;  // pixels at 100% zoom; absent: the sheet's default
    bool hidden = false;        // the size stays stored for when the line shows again
    std::uint8_t outline = 0;   // group level, 0 for none
    bool collapsed = false;     // the summary line after a collapsed group
    std::optional<style::StyleId> style;
    bool custom = false;  // the size was set, not fitted

    // Sizes compare as floats: NaN equals nothing, 0 equals -0.
    bool operator==(const LineInfo&) const = default;
};

// Line records by zero-based row or column index, in ascending index order.
using LineMap = std::map<std::uint32_t, LineInfo>;

}  // namespace orlith_model::features
