#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "orlith_model/sheet/workbook.h"
#include "orlith_model/style/color.h"

// What the sheet tab strip shows and decides, apart from drawing.
namespace orlith_ui::tabs {

// One visible sheet's tab; `index` counts hidden sheets too.
struct TabEntry {
    std::uint64_t index = 0;
    std::string name;
    std::optional<orlith_model::style::RgbTriple> color;
    bool active = false;
    bool operator==(const TabEntry&) const = default;
};

// The visible sheets in workbook order.
std::vector<TabEntry> tab_entries(const orlith_model::workbook::Workbook& workbook);

// (key, label) per visible sheet: the workbook index in decimal and the name.
std::vector<std::pair<std::string, std::string>> navigator_items(const orlith_model::workbook::Workbook& workbook);

// A tab's colour; none without one or for Auto.
std::optional<orlith_model::style::RgbTriple> tab_rgb(const std::optional<orlith_model::style::Color>& color,
                                                      const orlith_model::style::Theme& theme);

// Changes whenever the active tab must be scrolled into view again.
std::uint64_t reveal_key(std::uint64_t active_sheet, std::uint64_t doc_uid, std::span<const TabEntry> entries,
                         float area_width);

// Where a tab released at `pointer_x` goes, counted in its own widths from its
// centre; none when it stays.
std::optional<std::uint64_t> drag_target(std::uint64_t index, float pointer_x, float centre, float width);

// The larger of this frame's horizontal and vertical wheel motion, vertical on a tie.
float wheel_motion(float x, float y);

}  // namespace orlith_ui::tabs
