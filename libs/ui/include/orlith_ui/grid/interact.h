#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/response.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

namespace orlith_ui::grid {

// Turns what the pointer and the keyboard did over the grid this frame into commands; after the frame's
// geometry is made and the sheet painted.
void interact(SheetApp& app, gui::Context& ctx, const gui::Response& response, const Geo& geo,
              const orlith_model::sheet::Sheet& sheet);

// Extends the selection, or while a formula is typed the pointed reference, to the cell
// under `point` held inside the cell area. `point` is in sheet order (mirrored).
void select_to_pointer(SheetApp& app, const Geo& geo, std::string_view sheet_name, std::uint32_t sheet_index,
                       gui::Vec2 point);

}  // namespace orlith_ui::grid
