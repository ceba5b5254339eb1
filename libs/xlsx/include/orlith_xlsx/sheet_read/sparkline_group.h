#pragma once

#include <algorithm>
#include <array>
#include <string_view>

// The settings of an Excel 2010 sparkline group that the model keeps as read:
// every attribute but the type and markers, and every colour but the series'.
namespace orlith_xlsx::sheet_read {

inline constexpr std::array<std::string_view, 15> SPARKLINE_KEPT_ATTRS = {
    "manualMax", "manualMin",    "lineWeight",  "dateAxis",    "displayEmptyCellsAs",
    "high",      "low",          "first",       "last",        "negative",
    "displayXAxis", "displayHidden", "minAxisType", "maxAxisType", "rightToLeft"};

// In the order the group's element holds them.
inline constexpr std::array<std::string_view, 7> SPARKLINE_KEPT_COLORS = {
    "colorNegative", "colorAxis", "colorMarkers", "colorFirst", "colorLast", "colorHigh", "colorLow"};

template <std::size_t N>
bool sparkline_name_in(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace orlith_xlsx::sheet_read
