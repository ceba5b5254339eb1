#pragma once

#include <cstdint>
#include <optional>

#include "orlith_model/features/anchor.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/xml/el.h"

namespace orlith_xlsx::drawing {

// EMU as pixels, limited to ±10,000,000 and then 0 unless positive.
float positive_px(std::int64_t emu) noexcept;

// The anchor a twoCellAnchor, oneCellAnchor or absoluteAnchor element gives against the
// sheet's geometry; none for an anchor without its `from` marker.
std::optional<orlith_model::features::Anchor> read_anchor(const xml::El& anchor,
                                                           const orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_xlsx::drawing
