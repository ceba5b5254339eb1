/*
 * Tells whether a compound file holds an encrypted workbook, judged by the presence of either of
 * two entry names. A light walk goes through the directory sectors in order, looking up FAT links
 * in place instead of loading the table. Only when the structure cannot be followed are the raw
 * bytes searched for the names.
 */
#include <algorithm>
#include <functional>
#include <string_view>

#include "header.h"
#include "orlith_core/utf8.h"
#include "orlith_xlsx/cfb/compound.h"
#include "orlith_xlsx/le.h"

namespace orlith_xlsx::cfb {

namespace {

// Bounds of the light walk: a damaged file costs at most this many sectors a chain.
constexpr unsigned WALK_SECTORS = 1'024;

bool is_encryption_name(std::string_view name) {
    return orlith_core::utf8::eq_ignore_ascii_case(name, "EncryptedPackage") ||
           orlith_core::utf8::eq_ignore_ascii_case(name, "EncryptionInfo");
}

// The walk's answer, or none when the file cannot be walked.
std::optional<bool> walk(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 32 || !has_signature(bytes)) return std::nullopt;
    const auto size = size_of_shift(le::u16(bytes, 0x1E).value_or(0));
    if (!size || bytes.size() < 72) return std::nullopt;
    const unsigned per_sector = *size / 4;

    std::vector<std::uint32_t> fat_sectors;
    header_difat(bytes, fat_sectors);
    std::uint32_t difat = le::u32(bytes, 0x44).value_or(END_OF_CHAIN);
    // A looping chain simply stops at the cap; the walk goes on with the sectors listed so far.
    for (unsigned read = 0; difat < FIRST_SPECIAL && read < WALK_SECTORS; ++read) {
        const auto at = whole_sector(bytes, difat, *size);
        if (!at) return std::nullopt;
        for (unsigned i = 0; i + 1 < per_sector; ++i) {
            const std::uint32_t s = le::u32(bytes, *at + 4 * i).value_or(NO_STREAM);
            if (s < FIRST_SPECIAL) fat_sectors.push_back(s);
        }
        difat = le::u32(bytes, *at + 4 * (per_sector - 1)).value_or(END_OF_CHAIN);
    }

    std::uint32_t s = le::u32(bytes, 0x30).value_or(END_OF_CHAIN);
    // Only the end marker finishes the chain properly; any other marker gives no answer. Reaching
    // the cap without a match counts as not encrypted.
    for (unsigned read = 0; s != END_OF_CHAIN && read < WALK_SECTORS; ++read) {
        if (s >= FIRST_SPECIAL) return std::nullopt;
        const auto at = whole_sector(bytes, s, *size);
        if (!at) return std::nullopt;
        // Entries are scanned slot by slot, not through the tree, so broken tree links do not
        // matter and nested entries are seen too.
        for (unsigned i = 0; i < *size / DIR_ENTRY; ++i) {
            const auto entry = bytes.subspan(*at + i * DIR_ENTRY, DIR_ENTRY);
            const std::uint16_t length = le::u16(entry, 0x40).value_or(0);
            // One comparison keeps lengths 2 to 64: lengths 0 and 1 wrap to 65,534 and 65,535, and
            // 65 gives 63, so all three are skipped.
            if (std::uint16_t(length - 2) > 62) continue;
            if (is_encryption_name(entry_name(entry))) return true;
        }
        // With 128 links a sector, the link of sector 300 is slot 44 of FAT sector 2 in the list.
        const std::uint32_t list_index = s / per_sector;
        if (list_index >= fat_sectors.size()) return std::nullopt;
        const auto fat_at = whole_sector(bytes, fat_sectors[list_index], *size);
        if (!fat_at) return std::nullopt;
        s = le::u32(bytes, *fat_at + 4 * (s % per_sector)).value_or(NO_STREAM);
    }
    return false;
}

// Searches for the name as UTF-16 with the low byte first, as directory entries store it. Unlike
// the walk, it matches exact case only.
bool contains(std::span<const std::uint8_t> bytes, std::u16string_view name) {
    std::vector<std::uint8_t> needle;
    for (const char16_t c : name) {
        needle.push_back(std::uint8_t(c & 0xFF));
        needle.push_back(std::uint8_t(c >> 8));
    }
    return std::search(bytes.begin(), bytes.end(), std::boyer_moore_horspool_searcher(needle.begin(), needle.end())) !=
           bytes.end();
}

}  // namespace

bool is_encrypted(std::span<const std::uint8_t> bytes) {
    // Tests whether the walk gave an answer, not what it was: a plain "no" is final and skips the
    // search.
    if (const auto answer = walk(bytes)) return *answer;
    return contains(bytes, u"EncryptedPackage") || contains(bytes, u"EncryptionInfo");
}

}  // namespace orlith_xlsx::cfb
