#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_core/shared.h"
#include "orlith_model/store/cell.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

namespace orlith_xlsx::richdata {

// The in-cell pictures met while the sheets are written, in first-use order, each
// found again by identity.
struct PicturesOut {
    std::vector<orlith_core::Shared<orlith_model::cell::CellPicture>> pictures;
    std::unordered_map<const orlith_model::cell::CellPicture*, std::size_t> positions;
};

// The rich-value parts of the pictures. They cannot be written yet, so a save that met
// any fails rather than leave cells pointing at value metadata that is not there.
orlith_core::Result<void, IoError> write(const PicturesOut& pictures, write::Out& out, write::Rels& workbook_rels);

}  // namespace orlith_xlsx::richdata
