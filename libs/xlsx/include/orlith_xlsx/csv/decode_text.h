#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "orlith_xlsx/xml/encoding.h"

namespace orlith_xlsx::csv {

// The text of delimited-text bytes as UTF-8: after a byte-order mark UTF-8 or UTF-16,
// else the bytes unchanged when they are UTF-8, else Windows-1252.
std::string decode_text(std::span<const std::uint8_t> bytes);

// The same, without a copy when the bytes are UTF-8 already.
xml::Utf8Text decode(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::csv
