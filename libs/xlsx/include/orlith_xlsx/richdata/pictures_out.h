#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "orlith_core/shared.h"
#include "orlith_model/store/cell.h"

namespace orlith_xlsx::richdata {

// The in-cell pictures met while the sheets are written, in first-use order, each
// found again by identity.
struct PicturesOut {
    std::vector<orlith_core::Shared<orlith_model::cell::CellPicture>> pictures;
    std::unordered_map<const orlith_model::cell::CellPicture*, std::size_t> positions;
};

}  // namespace orlith_xlsx::richdata
