#pragma once

#include <cstdint>
#include <optional>

#include "orlith_engine/selection.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/selection_frame.h"
#include "orlith_ui/gui/key.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

// What one frame of the grid knows before any gesture runs.
struct PressFacts {
    const Geo& geo;
    const orlith_model::sheet::Sheet& sheet;
    std::uint32_t sheet_index = 0;
    orlith_engine::selection::Selection selection;  // as the frame began
    SelectionFrame frame;
    std::optional<gui::Vec2> pointer;  // in sheet order
    gui::Modifiers modifiers;
    double now_s = 0;  // the input clock, which double clicks are timed on
};

enum class PressKind : std::uint8_t { Click, DragStart };
enum class PressEnd : std::uint8_t { Press, Frame };  // what the press ended

// A primary press at `origin` (sheet order): starts a gesture or runs its command.
PressEnd press(SheetApp& app, const PressFacts& facts, gui::Vec2 origin, PressKind kind);

}  // namespace orlith_ui::grid
