#pragma once

#include <cstdint>
#include <span>

namespace orlith_xlsx::ods {

// The bytes are a ZIP archive whose entry named exactly "mimetype" holds exactly
// "application/vnd.oasis.opendocument.spreadsheet".
bool has_mimetype(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::ods
