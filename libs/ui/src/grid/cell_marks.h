#pragma once

#include <optional>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_ui/gui/painter.h"

// The marks drawn in a cell besides its text.
namespace orlith_ui::grid {

// A conditional data bar from the cell's left edge.
void paint_data_bar(gui::Painter& painter, gui::Rect cell, const orlith_engine::cf::DataBarLook& bar);

// A conditional icon at the cell's left edge; the text then starts this much further right.
float paint_cf_icon(gui::Painter& painter, gui::Rect cell, const orlith_engine::cf::IconLook& icon, float scale);

// A check box centred in the cell.
void paint_checkbox(gui::Painter& painter, gui::Rect cell, bool checked, float scale);

// The corner triangle of a note or a threaded comment.
void paint_comment_mark(gui::Painter& painter, gui::Rect cell, bool threaded, float scale);

}  // namespace orlith_ui::grid
