#pragma once

#include <span>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/package/package.h"
#include "orlith_xlsx/read/ctx.h"

// In-cell pictures of a package. Not read yet: every workbook reads without them and
// cells keep their scalar fallbacks.
namespace orlith_xlsx::richdata {

// The pictures by value-metadata index.
orlith_core::Result<read::CellPictures, IoError> read(read::Ctx& ctx, std::span<const package::Rel> workbook_rels);

}  // namespace orlith_xlsx::richdata
