#pragma once

#include <cstdint>

#include "orlith_model/style/style.h"
#include "orlith_xlsx/styles/intern.h"

namespace orlith_xlsx::styles {

// The differential formats of one save, filled while the sheets are written; a format's
// index is its position in the list.
using Dxfs = Interned<orlith_model::style::Style>;

// The index of an equal style, appending a copy when there is none.
inline std::uint32_t dxf_id(Dxfs& dxfs, const orlith_model::style::Style& style) { return intern(dxfs, style); }

}  // namespace orlith_xlsx::styles
