/*
 * Decodes the shared string table from a record cursor into a vector, whose positions are the
 * indexes that cells refer to. Each string is a length, a flag byte, optional sizes, the
 * characters and then formatting data, which is skipped.
 */
#include "orlith_xlsx/xls/shared_strings.h"

#include <algorithm>
#include <string>

#include "orlith_xlsx/xls/invalid.h"

namespace orlith_xlsx::xls {

orlith_core::Result<std::vector<orlith_core::SharedStr>, IoError> shared_strings(records::Cursor& cursor,
                                                                                 Budget& budget) {
    // This first count is read only to move past it; the next one sizes the table.
    if (auto total = cursor.u32(); !total) return total.error();
    const auto count = cursor.u32();
    if (!count) return count.error();
    if (*count > MAX_SHARED_STRINGS) return IoError::too_large("XLS: too many shared strings");

    std::vector<orlith_core::SharedStr> strings;
    // Every string takes at least 3 bytes, so a false count cannot reserve much.
    strings.reserve(std::min<std::uint64_t>(*count, cursor.remaining() / 3));
    std::string text;
    // A table that ends before its declared count gives the strings read so far, not an error.
    for (std::uint32_t i = 0; i < *count && cursor.remaining() > 0; ++i) {
        const auto chars = cursor.u16();
        if (!chars) return chars.error();
        const auto flags = cursor.u8();
        if (!flags) return flags.error();
        std::uint64_t runs = 0;
        std::uint64_t phonetic = 0;
        if (*flags & 0x08) {
            const auto r = cursor.u16();
            if (!r) return r.error();
            runs = *r;
        }
        if (*flags & 0x04) {
            const auto p = cursor.u32();
            if (!p) return p.error();
            phonetic = *p;
        }
        text.clear();
        if (auto read = cursor.append_chars(*chars, (*flags & 1) != 0, text); !read) return read.error();
        // 2 runs and 10 phonetic bytes need 4 * 2 + 10 = 18 more bytes; the sum is 64-bit, so it
        // cannot wrap.
        if (cursor.remaining() < 4 * runs + phonetic) return invalid("string formatting runs past the end of the record");
        if (auto skipped = cursor.skip(4 * runs + phonetic); !skipped) return skipped.error();
        if (auto charged = budget.text(text.size()); !charged) return charged.error();
        strings.emplace_back(text);
    }
    return strings;
}

}  // namespace orlith_xlsx::xls
