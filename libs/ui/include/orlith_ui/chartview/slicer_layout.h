#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "orlith_model/features/slicer.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::chartview {

struct SlicerLayout {
    std::vector<gui::Rect> buttons;  // one per item
    gui::Rect header;
    gui::Rect clear;  // the clear-filter box
};

// Where a slicer's header, clear box and item buttons lie in its rectangle at grid scale s;
// 0 columns lay out as 1.
SlicerLayout slicer_layout(gui::Rect rect, std::size_t items, std::uint32_t columns, float s);

// Whether the button's top-left corner lies inside the slicer: only those show and answer.
bool button_shown(gui::Rect slicer, gui::Rect button) noexcept;

// The slicer's items with whether each is selected: all without a list, else those the
// list holds ignoring ASCII case. Cached per sheet version, table and column.
std::vector<std::pair<std::string, bool>> slicer_items(const orlith_model::workbook::Workbook& book,
                                                       std::uint32_t sheet_index,
                                                       const orlith_model::features::Slicer& slicer);

// The slicer's panel, caption, clear icon and buttons, with the frame when selected.
void paint_slicer(gui::Painter& painter, const orlith_model::workbook::Workbook& book, std::uint32_t sheet_index,
                  const orlith_model::features::Slicer& slicer, gui::Rect rect, float s, bool selected,
                  const theme::Tokens& tokens);

}  // namespace orlith_ui::chartview
