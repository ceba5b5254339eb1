#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/chartview/hit.h"
#include "orlith_ui/chartview/slicer_click.h"
#include "orlith_ui/grid/command.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/gui/rect.h"

// What the gestures on drawing objects, ink and slicers send; decided before anything runs.
namespace orlith_ui::grid {

// The anchor of the object of that kind ("slicer", "chart", "image", "shape") and id, where it sat.
std::optional<gesture::ObjectAnchor> object_anchor(const orlith_model::sheet::Sheet& sheet, std::string_view kind,
                                                   std::uint32_t id);

// A press this close to an object's bottom-right corner resizes it instead of moving it.
inline constexpr float RESIZE_REACH = 10;
bool on_resize_corner(const gui::Rect& object, gui::Vec2 point) noexcept;

// One dragged frame of an object: its new size, or its new top-left cell and offset in it.
Command object_drag_command(const Geo& geo, const gesture::Object& drag, gui::Vec2 pointer);

// The pointer's position in sheet units, for an ink stroke.
std::pair<float, float> ink_point(const Geo& geo, gui::Vec2 pointer) noexcept;
// The points back on screen, in sheet order.
std::vector<gui::Vec2> ink_path(const Geo& geo, std::span<const std::pair<float, float>> points);
// A stroke needs two points at least.
std::optional<Command> stroke_command(std::span<const std::pair<float, float>> points);
// The eraser takes ink strokes only.
std::optional<Command> erase_command(const orlith_model::sheet::Sheet& sheet, const chartview::ObjectHit& hit);

Command slicer_command(const chartview::SlicerClick& click, bool multi);

// Deleting the selected object: charts, pictures and shapes, never slicers.
std::optional<Command> delete_command(const orlith_model::sheet::Sheet& sheet, std::uint32_t id);

}  // namespace orlith_ui::grid
