#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/result.h"

namespace orlith_xlsx::cfb {

// Sector numbers from here up are markers, never followed.
inline constexpr std::uint32_t FIRST_SPECIAL = 0xFFFFFFFA;
inline constexpr std::uint32_t END_OF_CHAIN = 0xFFFFFFFE;
inline constexpr std::uint32_t NO_STREAM = 0xFFFFFFFF;  // free sector, missing sibling or child
// The most any stream, the directory included, may hold.
inline constexpr std::uint64_t MAX_STREAM = 1'073'741'824;

// One 128-byte directory entry.
struct DirEntry {
    std::string name;  // UTF-8, unpaired surrogates as U+FFFD
    std::uint64_t size = 0;
    std::uint32_t left = NO_STREAM;
    std::uint32_t right = NO_STREAM;
    std::uint32_t child = NO_STREAM;
    std::uint32_t start = END_OF_CHAIN;
    std::uint8_t kind = 0;  // 1 storage, 2 stream, 5 root storage
};

using Bytes = std::vector<std::uint8_t>;

// An opened compound file. It borrows the file's bytes for its lifetime and holds only
// the allocation tables and the directory; streams are read when asked for. Every
// failure is a complete text for the user.
class Compound {
public:
    static constexpr std::uint64_t NO_LIMIT = std::numeric_limits<std::uint64_t>::max();

    static orlith_core::Result<Compound> open(std::span<const std::uint8_t> bytes);

    // The stream of that name among the root storage's children (ASCII case ignored),
    // exactly its declared size; none when there is no such stream.
    orlith_core::Result<std::optional<Bytes>> root_stream(std::string_view name) const;
    // That stream's entry, or nullptr when there is none.
    orlith_core::Result<const DirEntry*> root_entry(std::string_view name) const;

    // The bytes of a chain of sectors, stopping once they reach the limit (capped at
    // MAX_STREAM); up to one sector more than the limit may come back.
    orlith_core::Result<Bytes> read_chain(std::uint32_t start, std::uint64_t limit = NO_LIMIT) const;
    // The same over the 64-byte sectors of the mini stream.
    orlith_core::Result<Bytes> read_mini_chain(std::span<const std::uint8_t> mini_stream, std::uint32_t start,
                                               std::uint64_t limit) const;

    const std::vector<DirEntry>& entries() const noexcept { return entries_; }
    unsigned sector_size() const noexcept { return sector_size_; }

private:
    std::vector<std::uint32_t> fat_;
    std::vector<std::uint32_t> mini_fat_;
    std::vector<DirEntry> entries_;
    std::span<const std::uint8_t> bytes_;
    unsigned sector_size_ = 512;
    unsigned mini_sector_size_ = 64;
    std::uint32_t mini_cutoff_ = 4096;
};

// Whether the file holds an entry "EncryptionInfo" or "EncryptedPackage" in any
// storage. A light walk that never fails: a file it cannot walk is searched for the
// names' UTF-16 bytes instead.
bool is_encrypted(std::span<const std::uint8_t> bytes);

}  // namespace orlith_xlsx::cfb
