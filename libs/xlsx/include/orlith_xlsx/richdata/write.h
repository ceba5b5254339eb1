#pragma once

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/richdata/pictures_out.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

namespace orlith_xlsx::richdata {

// The rich-value parts of the pictures. They cannot be written yet, so a save that met
// any fails rather than leave cells pointing at value metadata that is not there.
orlith_core::Result<void, IoError> write(const PicturesOut& pictures, write::Out& out, write::Rels& workbook_rels);

}  // namespace orlith_xlsx::richdata
