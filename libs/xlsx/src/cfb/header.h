#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orlith_xlsx::cfb {

inline constexpr std::uint8_t SIGNATURE[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
inline constexpr std::uint64_t DIR_ENTRY = 128;
inline constexpr std::uint64_t HEADER_DIFAT = 0x4C;
inline constexpr unsigned HEADER_DIFAT_COUNT = 109;

bool has_signature(std::span<const std::uint8_t> bytes) noexcept;

// The sector size of a shift of 9 or 12; none for any other.
std::optional<unsigned> size_of_shift(std::uint16_t shift) noexcept;

// The byte offset of sector s, when the whole sector lies inside the file.
std::optional<std::uint64_t> whole_sector(std::span<const std::uint8_t> bytes, std::uint32_t s, unsigned size) noexcept;

// The FAT sector numbers the header lists, in order, skipping markers.
void header_difat(std::span<const std::uint8_t> bytes, std::vector<std::uint32_t>& out);

// The name of a 128-byte directory entry: its first (min(length, 64) - 2) / 2 UTF-16
// units, read leniently.
std::string entry_name(std::span<const std::uint8_t> entry);

}  // namespace orlith_xlsx::cfb
