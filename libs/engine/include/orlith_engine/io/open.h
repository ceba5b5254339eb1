#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"
#include "orlith_engine/io/readers.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_engine::io {

// The warning that leads the warnings of a decrypted workbook.
inline constexpr std::string_view PROTECTED_WARNING =
    "This workbook was password-protected. Plenara Zarara saves it without the password.";

// A workbook read from a file, with the reader's warnings in the order they arose.
struct Opened {
    orlith_model::workbook::Workbook workbook;
    std::vector<std::string> warnings;
};

// How a delimited file is read (0 has the reader choose the delimiter).
orlith_xlsx::csv::CsvOptions delimited_options(std::uint8_t delimiter);

// Unencrypted bytes, by the reader their content and the path's extension choose.
// `path` names the file in messages and, for delimited text, the first sheet.
orlith_core::Result<Opened> open_plain(std::string_view path, Bytes bytes,
                                       const Readers& readers = Readers::standard());

// What the open command calls: decrypts a protected package with the password,
// and opens the bytes; rows keep the heights the file gave until they are edited or
// fitted. `progress` hears how far
// the native document's reader has come in `bytes` (not in decrypted bytes).
orlith_core::Result<Opened> open_bytes_with_password(std::string_view path, Bytes bytes,
                                                     std::optional<std::string_view> password,
                                                     const Readers& readers = Readers::standard(),
                                                     const orlith_core::json::Progress& progress = {});

// Names the first sheet after the file's stem, when that makes a usable name.
void rename_first_sheet(orlith_model::workbook::Workbook& wb, std::string_view path);

}  // namespace orlith_engine::io
