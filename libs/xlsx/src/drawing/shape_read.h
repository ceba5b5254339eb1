#pragma once

#include "orlith_model/features/drawing.h"
#include "orlith_model/style/theme.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::drawing {

// A `sp` or `cxnSp` element that has its `spPr`: an ink stroke when it is exactly one,
// else a shape or text box. The id is left for the caller.
orlith_model::features::Shape read_shape(const xml::El& element, const orlith_model::features::Anchor& anchor,
                                         const orlith_model::style::Theme& theme);

}  // namespace orlith_xlsx::drawing
