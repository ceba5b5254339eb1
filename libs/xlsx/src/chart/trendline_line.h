#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::chart {

// A trendline's line as the chart part writes it, read and written alike:
// its dash names, in LineDash's order, and its width's unit.
inline constexpr std::string_view DASH_NAMES[] = {"solid",        "dot",     "dash",   "lgDash",     "dashDot",
                                                  "lgDashDot",    "lgDashDotDot", "sysDash", "sysDot",
                                                  "sysDashDot",   "sysDashDotDot"};
inline constexpr double EMU_PER_POINT = 12700.0;

// The `w` of an a:ln element in points; none when missing, negative or past a float.
std::optional<float> line_width(const xml::El& line) noexcept;

// A line width in points as whole EMU, clamped to what the format allows.
std::string line_width_emu(float points);

}  // namespace orlith_xlsx::chart
