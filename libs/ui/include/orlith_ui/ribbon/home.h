#pragma once

#include "orlith_model/style/style.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// The active cell's style: its own, else its row's, else its column's, else the
// table's first; the default style without a document or a valid sheet.
orlith_model::style::Style effective_style(const SheetApp& app);

// The Home tab's groups, left to right.
void clipboard_group(SheetApp& app, gui::Surface ui);
void font_group(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style);
void alignment_group(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style);
void number_group(SheetApp& app, gui::Surface ui, const orlith_model::style::Style& style);
void styles_group(SheetApp& app, gui::Surface ui);
void cells_group(SheetApp& app, gui::Surface ui);
void editing_group(SheetApp& app, gui::Surface ui);

}  // namespace orlith_ui::ribbon
