#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/style.h"
#include "orlith_ui/gui/rgba.h"

namespace orlith_ui::grid {

// How one cell is drawn.
struct Look {
    orlith_model::style::Style style;  // with the conditional overrides applied
    std::optional<gui::Rgba> fill;     // absent: no visible fill
    gui::Rgba font_color;              // opaque
};

// A model colour as drawn: automatic is black, theme colours resolve under the workbook's theme.
gui::Rgba resolve_color(const orlith_model::workbook::Workbook& book, orlith_model::style::Color color) noexcept;

// The cell's look and its conditional look, which also carries data bars, icons and hidden values.
std::pair<Look, std::optional<orlith_engine::cf::CfLook>> look(const orlith_model::workbook::Workbook& book,
                                                              std::size_t sheet_index,
                                                              const orlith_model::sheet::Sheet& sheet,
                                                              std::uint32_t row, std::uint32_t col,
                                                              orlith_engine::cf::CfCache& cf_cache);

}  // namespace orlith_ui::grid
