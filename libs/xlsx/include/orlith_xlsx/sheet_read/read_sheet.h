#pragma once

#include <string_view>

#include "orlith_core/result.h"
#include "orlith_model/sheet/sheet.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/ctx.h"

namespace orlith_xlsx::sheet_read {

// One worksheet part as a sheet: rows streamed, then the other top-level elements
// applied in document order, then the parts reached through the sheet's relationships.
// Fails on a missing part (Invalid "missing part {}"), on read limits and on archive or
// relationship errors; malformed XML keeps what was read with a warning.
orlith_core::Result<orlith_model::sheet::Sheet, IoError> read_sheet(read::Ctx& ctx, std::string_view part,
                                                                     std::string_view name);

}  // namespace orlith_xlsx::sheet_read
