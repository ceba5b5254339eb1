#pragma once

#include <cstddef>
#include <string>

#include "orlith_model/features/drawing.h"
#include "orlith_model/style/theme.h"

namespace orlith_xlsx::drawing {

// The element of the shape at `position` in the drawing's object list: an ink stroke
// when ink takes it, else a preset shape with its fill, outline and text.
void append_shape(std::string& out, const orlith_model::features::Shape& shape,
                  const orlith_model::style::Theme& theme, std::size_t position);

}  // namespace orlith_xlsx::drawing
