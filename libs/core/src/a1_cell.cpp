/*
 * Reads a complete A1 cell reference in one pass with a single moving pointer, taking an optional
 * dollar, letters, another optional dollar and then digits up to the end of the text. The 1-based
 * numbers built up on the way are stored zero-based, so "$b12" gives column 1, row 11 and an
 * absolute column.
 */
#include "orlith_core/a1_cell.h"

#include "orlith_core/addr.h"

namespace orlith_core::addr {

std::optional<A1Cell> parse_a1_cell(std::string_view text) noexcept {
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto dollar = [&p, end] {
        if (p == end || *p != '$') return false;
        ++p;
        return true;
    };
    A1Cell out;
    out.col_absolute = dollar();
    // Clearing bit 5 upper-cases a letter and keeps every other byte outside A-Z.
    const char* const letters = p;
    std::uint32_t col = 0;
    for (; p != end; ++p) {
        const std::uint32_t letter = static_cast<std::uint32_t>(static_cast<unsigned char>(*p) & 0xDFu) - 'A';
        // The subtraction is unsigned, so a byte below 'A' wraps to a huge number and this one
        // test ends the letters on either side.
        if (letter >= 26) break;
        if (p - letters == 3) return std::nullopt;  // no fourth letter fits, and many would wrap
        col = col * 26 + letter + 1;
    }
    if (p == letters || col > MAX_COL + 1) return std::nullopt;

    out.row_absolute = dollar();
    const char* const digits = p;
    std::uint32_t row = 0;
    for (; p != end; ++p) {
        const std::uint32_t digit = static_cast<std::uint32_t>(static_cast<unsigned char>(*p)) - '0';
        // Trailing text fails here too, and stopping at seven digits keeps `row` far from
        // overflow.
        if (digit >= 10 || p - digits == 7) return std::nullopt;
        row = row * 10 + digit;
    }
    if (p == digits || row < 1 || row > MAX_ROW + 1) return std::nullopt;
    out.col = col - 1;
    out.row = row - 1;
    return out;
}

}  // namespace orlith_core::addr
