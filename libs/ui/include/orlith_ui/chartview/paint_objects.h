#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui {
struct SheetApp;
}

// The sheet's floating objects painted over its cells.
namespace orlith_ui::chartview {

// The faint shadow a floating object casts 1.5 points below itself.
inline constexpr gui::Rgba OBJECT_SHADOW{0, 0, 0, 0x12};

// The painter's shapes [first, last) of one painted shape, picture or chart, and where it lies;
// right-to-left sheets move each as a whole instead of flipping it.
struct PaintedObject {
    std::size_t first = 0;
    std::size_t last = 0;
    gui::Rect rect;
};

// Shapes, then pictures, then charts, then slicers, each in stored order; objects outside the
// clip are skipped. Slicers get no record.
std::vector<PaintedObject> paint_objects(const SheetApp& app, gui::Context& ctx, gui::Painter& painter,
                                         const grid::Geo& geo, const orlith_model::workbook::Workbook& book,
                                         std::uint32_t sheet_index, const orlith_model::sheet::Sheet& sheet,
                                         const theme::Tokens& tokens);

// The selected object's outline just outside its edge and its eight handles.
void selection_frame(gui::Painter& painter, gui::Rect rect);

}  // namespace orlith_ui::chartview
