#pragma once

#include <string_view>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"

// Side strips carved off the window's remaining region in draw order: each
// panel takes its strip from what the ones before it left, and the last view
// drawn (the grid, a page) fills the rest.
namespace orlith_ui::gui::panel {

enum class Side { Left, Right, Bottom };

struct Spec {
    std::string_view id;  // keeps a resizable size in the context's memory
    Side side = Side::Left;
    float size = 0;  // width, or height for the bottom; the default of a resizable one
    float min = 0, max = 0;
    bool resizable = false;
};

// The strip for this frame, taken off `remaining`; never more than there is.
// A resizable panel's inner edge drags between its limits.
Rect take(Context& ctx, Rect& remaining, const Spec& spec);

// The size a panel shows: its kept size within its limits, or its given size when it is not resizable.
float size_of(Context& ctx, const Spec& spec);

}  // namespace orlith_ui::gui::panel
