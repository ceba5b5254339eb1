#pragma once

#include <string_view>

#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::formula_bar {

// One frame of an editor of the open cell entry (none: nothing drawn); `id` is
// `editor::CELL_EDITOR_ID` or `editor::FORMULA_BAR_ID`. References show in their
// colours. The editor that owns the entry takes its keys: commit, cancel, line
// breaks, F4, the suggestion keys and, in the in-cell editor in Enter mode, the
// arrows that point or commit; it also draws the hint popup. The entry ends
// through the controller, and the grid gets the focus back. `width` is the
// text's, `expanded` the formula bar's flag (wrapping at `width`; the grid passes false).
void editor_widget(SheetApp& app, gui::Surface ui, std::string_view id, const gui::FontId& font, float width,
                   bool expanded);

}  // namespace orlith_ui::formula_bar
