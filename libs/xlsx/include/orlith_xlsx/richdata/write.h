#pragma once

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/richdata/pictures_out.h"
#include "orlith_xlsx/write/out.h"
#include "orlith_xlsx/write/rels.h"

namespace orlith_xlsx::richdata {

// The metadata part, the rich-value parts and one media part per picture, related from
// the workbook part; the cell with vm = k + 1 shows picture k. The metadata also carries
// the dynamic-array type when `out.dynamic_arrays` is set. Every picture is checked
// before anything is added, so a refused save leaves `out` as it was.
orlith_core::Result<void, IoError> write(const PicturesOut& pictures, write::Out& out, write::Rels& workbook_rels);

}  // namespace orlith_xlsx::richdata
