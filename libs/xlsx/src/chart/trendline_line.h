#pragma once

#include <string_view>

namespace orlith_xlsx::chart {

// A trendline's line as the chart part writes it, read and written alike:
// its dash names, in LineDash's order, and its width's unit.
inline constexpr std::string_view DASH_NAMES[] = {"solid",        "dot",     "dash",   "lgDash",     "dashDot",
                                                  "lgDashDot",    "lgDashDotDot", "sysDash", "sysDot",
                                                  "sysDashDot",   "sysDashDotDot"};
inline constexpr double EMU_PER_POINT = 12700.0;

}  // namespace orlith_xlsx::chart
