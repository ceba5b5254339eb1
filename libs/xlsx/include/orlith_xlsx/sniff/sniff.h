#pragma once

#include <cstdint>
#include <span>

namespace orlith_xlsx::sniff {

// What a file's bytes are. The codes are the open path's contract.
enum Kind : std::uint8_t {
    PACKAGE = 0,
    XLSB = 1,
    ODS = 2,
    TEXT = 3,
    ENCRYPTED = 4,
    XLS = 5,
    OTHER_COMPOUND = 6,
    UNKNOWN = 7,
};

// The kind of the bytes, by content alone. Never fails.
std::uint8_t sniff(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::sniff
