#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_engine/io/file_kind.h"
#include "orlith_model/sheet/workbook.h"

// A workbook as the bytes of a file kind. Nothing here touches the disk.
namespace orlith_engine::io {

// The bytes of the kind the path's extension names; fails naming the file when
// it names none. `values_left`: formula cells are still to calculate.
orlith_core::Result<std::vector<std::uint8_t>> save_bytes(const orlith_model::workbook::Workbook& wb,
                                                          std::string_view path, bool values_left = false);

// The bytes of `kind`; the path only picks the package flavour. The import-only
// kinds are refused. Delimited text and web pages hold the active sheet, and are
// empty when the workbook has none.
orlith_core::Result<std::vector<std::uint8_t>> save_bytes_as(const orlith_model::workbook::Workbook& wb,
                                                             std::string_view path, FileKind kind,
                                                             bool values_left = false);

}  // namespace orlith_engine::io
