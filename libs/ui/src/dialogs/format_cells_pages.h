#pragma once

#include <vector>

#include "orlith_core/value.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/style.h"
#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"

// The six pages of the Format Cells dialog. Each edits the frame's working
// style and notes its widgets for agents.
namespace orlith_ui::dialogs::format_cells_pages {

struct Page {
    gui::Surface ui;
    std::vector<Item>& items;
    const orlith_model::workbook::Workbook* workbook;  // null with no document open
    const orlith_core::value::Value* active_value;     // the active cell's, with a document
};

void number(const Page& page, orlith_model::style::Style& style);
void alignment(const Page& page, orlith_model::style::Alignment& align);
void font(const Page& page, orlith_model::style::Font& font);
void border(const Page& page, orlith_model::style::Borders& borders);
void fill(const Page& page, orlith_model::style::Fill& fill);
void protection(const Page& page, orlith_model::style::Protection& protection);

}  // namespace orlith_ui::dialogs::format_cells_pages
