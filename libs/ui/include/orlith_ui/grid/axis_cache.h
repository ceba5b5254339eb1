#pragma once

#include <cstdint>
#include <vector>

#include "orlith_core/shared.h"
#include "orlith_engine/outline.h"
#include "orlith_model/features/lines.h"
#include "orlith_model/sheet/geometry.h"

namespace orlith_ui::grid {

// An axis's outline groups and their deepest level.
struct Outline {
    std::vector<orlith_engine::outline::OutlineGroup> groups;
    std::uint8_t max_level = 0;
};

// What the geometry derives from one axis's line records.
struct AxisLines {
    orlith_core::Shared<orlith_model::sheet::LineIndex> index;
    orlith_core::Shared<Outline> outline;
};

// Built once per records handle, so a frame over an unchanged sheet derives
// nothing. The cache keeps the handle it was built from, so a handle's
// identity cannot be reused while it is cached.
AxisLines shared_axis_lines(const orlith_core::Shared<orlith_model::features::LineMap>& records, std::uint32_t count,
                            float default_size);

}  // namespace orlith_ui::grid
