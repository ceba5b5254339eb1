#pragma once

#include <optional>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_engine/selection.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/grid_state.h"
#include "orlith_ui/grid/selection_frame.h"
#include "orlith_ui/gui/cursor.h"

namespace orlith_ui::grid {

inline constexpr std::string_view FILL_TIP = "Drag to fill cells. Drag from inside a cell to select a range.";

// What the pointer shows over the grid in one frame.
struct Hover {
    gui::Cursor cursor = gui::Cursor::Default;
    // Shown at the pointer; `translate` for the freeze handles' texts, the fill tip stays as written.
    std::optional<std::string_view> tooltip;
    bool translate = false;
    bool on_freeze_handle = false;  // hover_cell keeps its value there
    std::optional<orlith_core::addr::CellRef> cell;  // under the pointer, over cells only
};

struct HoverFacts {
    bool editing = false;  // a cell entry is open
    bool button_held = false;
    bool object_corner = false;  // over the selected object's resize corner
};

Hover hover_at(const Geo& geo, const orlith_model::sheet::Sheet& sheet, const SelectionFrame& frame,
               const orlith_engine::selection::Selection& selection, const GridGesture& gesture, gui::Vec2 point,
               HoverFacts facts);

}  // namespace orlith_ui::grid
