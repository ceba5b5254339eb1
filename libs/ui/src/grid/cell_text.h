#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "orlith_core/addr.h"
#include "orlith_core/value.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/grid/look.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::grid {

// What every cell of one pane shares.
struct TextPane {
    gui::Painter& painter;
    const Geo& geo;
    const orlith_model::workbook::Workbook& book;
    std::size_t sheet_index = 0;
    const orlith_model::sheet::Sheet& sheet;
    std::uint32_t col_first = 0;
    std::uint32_t col_last = 0;
    std::span<const orlith_core::addr::RangeRef> merges;  // those that meet the pane
    const theme::Tokens& tokens;
};

// One cell with text: the anchor's rectangle is the whole merge for a merged area.
struct TextCell {
    orlith_core::addr::CellRef anchor;
    gui::Rect rect;
    const Look& look;
    const orlith_core::value::Value& value;
    float icon_indent = 0;  // room taken by a conditional icon
    bool merged = false;
};

// Lays out and paints the text of one cell, running into empty neighbours
// where plain text does not fit.
void paint_cell_text(const TextPane& pane, const TextCell& cell);

}  // namespace orlith_ui::grid
