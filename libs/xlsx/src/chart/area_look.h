#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_model/features/chart.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::chart {

// The own fill and outline of the element's c:spPr (a plot area, wall or floor); none when
// it sets neither.
std::optional<orlith_model::features::AreaLook> read_area_look(const xml::El* owner,
                                                              const orlith_model::style::Theme& theme);

// The look as a c:spPr element; empty text for none.
std::string area_look_xml(const std::optional<orlith_model::features::AreaLook>& look,
                          const orlith_model::style::Theme& theme);

// A wall or floor element (backWall, sideWall, floor) holding the look; empty text for none.
std::string wall_xml(std::string_view name, const std::optional<orlith_model::features::AreaLook>& look,
                     const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::chart
