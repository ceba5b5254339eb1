/*
 * Parses the text of print area and print title names into ranges and spans. Pieces are split at
 * commas, stripped to plain references by `bare`, then parsed; pieces that do not parse are
 * skipped without an error.
 */
#include "orlith_xlsx/read/print_names.h"

#include <string>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/utf8.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_xlsx::read {
namespace {

namespace utf8 = orlith_core::utf8;
namespace addr = orlith_core::addr;

// The piece without its sheet name and "$" signs.
std::string bare(std::string_view piece) {
    piece = utf8::trim(piece);
    // Cuts at the last "!", because a quoted sheet name may hold one too: 'Go!'!$A$1:$C$9 becomes
    // A1:C9.
    if (const auto bang = piece.rfind('!'); bang != std::string_view::npos) piece.remove_prefix(bang + 1);
    std::string out;
    for (const char c : piece) {
        if (c != '$') out += c;
    }
    return out;
}

// An optional "+" and ASCII digits within 32 bits; nothing else, not even blanks.
std::optional<std::uint32_t> strict_u32(std::string_view text) {
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + std::uint64_t(c - '0');
        // Checked after each digit, so the 64-bit value cannot overflow however long the text is.
        if (value > 0xFFFF'FFFFu) return std::nullopt;
    }
    return std::uint32_t(value);
}

bool letters(std::string_view text) {
    if (text.empty() || text.size() > 3) return false;
    for (const char c : text) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return false;
    }
    return true;
}

// The text up to the first "," outside a quoted sheet name.
std::string_view first_piece(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A doubled quote inside a sheet name flips the flag twice, so it leaves the state
        // unchanged.
        if (text[i] == '\'') quoted = !quoted;
        if (text[i] == ',' && !quoted) return text.substr(0, i);
    }
    return text;
}

}  // namespace

std::optional<addr::RangeRef> parse_print_area(std::string_view text) {
    return addr::RangeRef::parse(bare(first_piece(text)));
}

std::vector<addr::RangeRef> parse_more_print_areas(std::string_view text) {
    std::vector<addr::RangeRef> out;
    std::string_view piece = first_piece(text);
    // A piece shorter than the text means a comma follows it, and the +1 drops that comma. For
    // "A1:B2,D1:E2" the first piece is passed over, as parse_print_area handles it, and D1:E2 is
    // returned.
    while (piece.size() < text.size()) {
        text.remove_prefix(piece.size() + 1);
        piece = first_piece(text);
        if (const auto range = addr::RangeRef::parse(bare(piece))) out.push_back(*range);
    }
    return out;
}

// Rows and columns may come in either order, and a later valid piece of the same sort replaces an
// earlier one.
PrintTitles parse_print_titles(std::string_view text) {
    PrintTitles out;
    std::size_t from = 0;
    while (from <= text.size()) {
        // Splits at commas inside quoted sheet names too. 'a,b'!$1:$2 gives a first part without a
        // colon, which is skipped, and a second that `bare` still reduces to 1:2.
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string piece = bare(text.substr(from, comma - from));
        // After the last piece this is one past the text's size, which ends the loop.
        from = comma + 1;

        const auto colon = piece.find(':');
        if (colon == std::string::npos) continue;
        const std::string_view first = std::string_view(piece).substr(0, colon);
        const std::string_view last = std::string_view(piece).substr(colon + 1);
        const auto a = strict_u32(first);
        const auto b = strict_u32(last);
        if (a && b) {
            // File rows count from 1 and spans from 0, so $1:$3 is stored as {0, 2}. Row 0,
            // reversed rows and rows beyond the sheet are ignored.
            if (1 <= *a && *a <= *b && *b <= orlith_model::sheet::ROW_COUNT) out.rows = Span{*a - 1, *b - 1};
        } else if (letters(first) && letters(last)) {
            const auto c0 = addr::parse_col_letters(first);
            const auto c1 = addr::parse_col_letters(last);
            // Checking the last column is enough for both, since the first may not exceed it.
            if (c0 && c1 && *c1 < orlith_model::sheet::COL_COUNT && *c0 <= *c1) out.cols = Span{*c0, *c1};
        }
    }
    return out;
}

}  // namespace orlith_xlsx::read
