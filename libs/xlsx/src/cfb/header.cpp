/*
 * Decodes the basic pieces of a compound file: signature, sector size, sector offsets, the
 * header's FAT list and entry names. Both the full reader and the lighter encryption check build
 * on these helpers, which check their bounds themselves.
 */
#include "header.h"

#include <algorithm>

#include "../xml/utf16.h"
#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/le.h"

namespace orlith_xlsx::cfb {

bool has_signature(std::span<const std::uint8_t> bytes) noexcept {
    return bytes.size() >= 8 && std::equal(std::begin(SIGNATURE), std::end(SIGNATURE), bytes.begin());
}

std::optional<unsigned> size_of_shift(std::uint16_t shift) noexcept {
    if (shift == 9) return 512u;
    if (shift == 12) return 4096u;
    return std::nullopt;
}

std::optional<std::uint64_t> whole_sector(std::span<const std::uint8_t> bytes, std::uint32_t s, unsigned size) noexcept {
    // Sector numbers are 32-bit and sizes at most 4,096, so this stays far below 2^64.
    const std::uint64_t at = (std::uint64_t(s) + 1) * size;
    // The first test must come first, or the subtraction would wrap for an offset past the end.
    if (at > bytes.size() || bytes.size() - at < size) return std::nullopt;
    return at;
}

void header_difat(std::span<const std::uint8_t> bytes, std::vector<std::uint32_t>& out) {
    for (unsigned i = 0; i < HEADER_DIFAT_COUNT; ++i) {
        const auto s = le::u32(bytes, HEADER_DIFAT + 4 * i);
        if (s && *s < FIRST_SPECIAL) out.push_back(*s);
    }
}

std::string entry_name(std::span<const std::uint8_t> entry) {
    const std::uint16_t length = le::u16(entry, 0x40).value_or(0);
    // The stored length is in bytes and counts the two-byte terminator: 10 gives 4 units, and 0 or
    // 1 gives an empty name.
    const std::size_t units = length < 2 ? 0 : (std::min<std::size_t>(length, 64) - 2) / 2;
    std::string name;
    xml::Utf16Decoder decoder(false);
    decoder.feed(std::string_view(reinterpret_cast<const char*>(entry.data()), std::min(units * 2, entry.size())), name);
    decoder.finish(name);
    return name;
}

}  // namespace orlith_xlsx::cfb
