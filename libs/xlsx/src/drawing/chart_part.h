#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/result.h"
#include "orlith_xlsx/io_error.h"
#include "orlith_xlsx/read/ctx.h"

namespace orlith_xlsx::drawing {

// A chart part's text as UTF-8 that reads and writes again: converted from UTF-16, each
// invalid sequence replaced by U+FFFD and a declaration naming another encoding
// replaced by ours. None, with a warning, when the part is absent or unreadable; only a
// size limit is an error.
orlith_core::Result<std::optional<std::string>, IoError> chart_part_text(read::Ctx& ctx, std::string_view path);

}  // namespace orlith_xlsx::drawing
