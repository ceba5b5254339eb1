#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::chartview {

// A press on a slicer: its clear button when `item` is absent, else the button of that item.
struct SlicerClick {
    std::uint32_t slicer = 0;
    std::optional<std::string> item;
};

// The slicer button under the pointer (sheet order), if any.
std::optional<SlicerClick> slicer_click(const grid::Geo& geo, const orlith_model::sheet::Sheet& sheet,
                                        const orlith_model::workbook::Workbook& book, std::uint32_t sheet_index,
                                        gui::Vec2 pointer);

}  // namespace orlith_ui::chartview
