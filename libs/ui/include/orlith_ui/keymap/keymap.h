#pragma once

#include <optional>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/key.h"

namespace orlith_ui {
struct SheetApp;
namespace gui {
struct Context;
}
}  // namespace orlith_ui

// The grid's shortcut map, asked before the grid's own keys.
namespace orlith_ui::keymap {

// Performs the map's shortcut for a press; true when the key was handled. The map
// itself comes with its own work: until then no key is.
bool dispatch(SheetApp& app, gui::Context& ctx, gui::Key key, std::optional<gui::Key> physical,
              gui::Modifiers modifiers, const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet);

// The local wall clock as a serial date and time in the workbook's date system.
double clock_serial(const orlith_model::workbook::Workbook& workbook);

}  // namespace orlith_ui::keymap
