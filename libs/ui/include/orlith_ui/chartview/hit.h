#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "orlith_model/features/anchor.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"

// Where the sheet's floating objects lie on the grid, in sheet order (mirrored in right-to-left sheets).
namespace orlith_ui::chartview {

// The anchor's rectangle on screen; the height counts as at least one sheet unit, the width as it is.
gui::Rect anchor_rect(const grid::Geo& geo, const orlith_model::features::Anchor& anchor) noexcept;

struct ObjectHit {
    std::string_view kind;  // "slicer", "chart", "image" or "shape"
    std::uint32_t id = 0;
    gui::Rect rect;  // the object's own rectangle, not the grown one that was hit
};

// The topmost object under the pointer: slicers first, then charts (4 points of slack), pictures (exact)
// and shapes (3 points), each list from its last object to its first. Nothing outside the cell area.
std::optional<ObjectHit> hit(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet, gui::Vec2 pointer);

}  // namespace orlith_ui::chartview
