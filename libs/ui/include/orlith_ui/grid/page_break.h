#pragma once

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_ui/grid/geo.h"
#include "orlith_ui/gui/painter.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::grid {

using PageList = std::vector<std::pair<orlith_core::addr::RangeRef, std::uint32_t>>;  // (range, page number)

// The pages of one sheet in a print preview's result, in its order; anything
// malformed is skipped, any other result gives none.
PageList page_list(const nlohmann::json& result, std::string_view sheet_name);

// The active sheet's pages, asked of the print engine only when the document changed.
const PageList& cached_page_list(SheetApp& app);

// Dims what does not print and outlines and numbers the pages.
void paint_pages(gui::Painter& painter, const Geo& geo, const orlith_model::sheet::Sheet& sheet,
                 const PageList& pages);

}  // namespace orlith_ui::grid
