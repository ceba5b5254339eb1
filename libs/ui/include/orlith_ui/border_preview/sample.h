#pragma once

#include "orlith_model/style/style.h"
#include "orlith_model/style/theme.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui::border_preview {

// A 248 × 104 point box showing a cell's six border lines in their styles and
// colours, with a dotted guide where a side has none. The box is the last
// item of the layout, for callers that note it.
void sample(gui::Surface ui, const orlith_model::style::Borders& borders, const orlith_model::style::Theme& theme);

}  // namespace orlith_ui::border_preview
