#pragma once

#include <cstddef>
#include <cstdint>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/painter.h"
#include "orlith_ui/theme/tokens.h"

namespace orlith_ui::grid {

// Paints the cells of one pane: gridlines, fills, cell content, borders,
// indicators and filter buttons. The painter is clipped to the pane; one
// conditional-format cache serves every pane of a frame. Pictures in cells
// are drawn through the context's picture cache, placeholders without one.
void paint_quadrant(gui::Painter& painter, const Geo& geo, const orlith_model::workbook::Workbook& book,
                    std::size_t sheet_index, const orlith_model::sheet::Sheet& sheet, std::uint32_t row_first,
                    std::uint32_t row_last, std::uint32_t col_first, std::uint32_t col_last,
                    orlith_engine::cf::CfCache& cf_cache, const theme::Tokens& tokens,
                    gui::Context* ctx = nullptr);

}  // namespace orlith_ui::grid
