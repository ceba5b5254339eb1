#pragma once

#include <string_view>

#include "orlith_core/result.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/ctx.h"

// A sheet's drawing part. Not read yet: sheets read without their floating pictures,
// shapes and charts.
namespace orlith_xlsx::drawing {

// Adds the objects of the drawing part at `path` to the sheet; a file error ends the
// sheet's read.
orlith_core::Result<void, IoError> read_drawing(read::Ctx& ctx, std::string_view path,
                                                orlith_model::sheet::Sheet& sheet);

}  // namespace orlith_xlsx::drawing
