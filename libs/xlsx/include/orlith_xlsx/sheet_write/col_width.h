#pragma once

#include <optional>

#include "orlith_model/features/lines.h"

namespace orlith_xlsx::sheet_write {

// A width in pixels as the file's character width, for a maximum digit width of 7
// pixels and 5 pixels of margin; chosen so that reading it back gives the same pixels.
double file_width(float pixels) noexcept;

// Column width in pixels of a width in characters: trunc(((w × 256 + 18) ÷ 256) × 7),
// the width capped at 255; 0 for a width that is not above 0.
float width_px(double width) noexcept;

// Row height in pixels of a height in points, the height capped at 409.5 points.
float height_px(double points) noexcept;

// The file's own text of a line's size while the size is still what it reads as.
std::optional<double> kept_width(const orlith_model::features::LineInfo& info) noexcept;
std::optional<double> kept_height(const orlith_model::features::LineInfo& info) noexcept;

}  // namespace orlith_xlsx::sheet_write
