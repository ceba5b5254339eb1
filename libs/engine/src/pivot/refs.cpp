/*
 * Writes sheet ranges as reference text with absolute addresses. The sheet name is quoted unless
 * it can stand bare, and zero-based rows are written one-based. Scattered rows of one column are
 * gathered into runs, each written with its own sheet prefix, so the result can be a union of
 * several ranges.
 */
#include "orlith_engine/pivot/refs.h"

#include <unicode/uchar.h>

#include <limits>

#include "orlith_core/utf8.h"
#include "orlith_formula/printer.h"

namespace orlith_engine::pivot {
namespace {

bool bare_char(char32_t cp) {
    // The mask takes in all Unicode number categories, not just 0 to 9. A space or a hyphen fails
    // and so forces quotes.
    return cp == '.' || cp == '_' || u_isalpha(static_cast<UChar32>(cp)) ||
           (U_GET_GC_MASK(static_cast<UChar32>(cp)) & U_GC_N_MASK) != 0;
}

constexpr std::uint64_t MAX_U32 = std::numeric_limits<std::uint32_t>::max();

std::string absolute(const std::string& col_letters, std::uint64_t row) {
    return "$" + col_letters + "$" + std::to_string(row + 1);
}

bool reads_bare(std::string_view name) {
    // An empty name and one starting with a digit, such as 2024, are always quoted.
    if (name.empty() || (name.front() >= '0' && name.front() <= '9')) return false;
    for (std::size_t pos = 0; pos < name.size();)
        if (!bare_char(orlith_core::utf8::decode(name, pos))) return false;
    // A bare name such as A1 or R1C1 would read back as a reference.
    return !orlith_formula::printer::needs_quotes(name);
}

}  // namespace

std::string quote_sheet(std::string_view name) {
    if (reads_bare(name)) return std::string(name);
    std::string out = "'";
    for (const char c : name) {
        out += c;
        // A quote inside the name is doubled so that it doesn't end the name: Year's becomes
        // 'Year''s'.
        if (c == '\'') out += '\'';
    }
    out += '\'';
    return out;
}

std::string range_text(std::string_view sheet, const orlith_core::addr::RangeRef& range) {
    using orlith_core::addr::col_to_letters;
    return quote_sheet(sheet) + "!" + absolute(col_to_letters(range.start.col), range.start.row) + ":" +
           absolute(col_to_letters(range.end.col), range.end.row);
}

// Offsets should ascend, as only neighbours that rise by exactly one are joined. With sheet Data,
// first row 4, column B and offsets 1, 2, 3, 7 the result is (Data!$B$6:$B$8,Data!$B$12). None is
// returned for no offsets or when a position exceeds 32 bits.
std::optional<std::string> rows_ref(std::string_view sheet, std::uint32_t first_row, std::uint32_t first_col,
                                    std::uint32_t col_offset, std::span<const std::uint32_t> row_offsets) {
    const std::uint64_t col = std::uint64_t{first_col} + col_offset;
    if (row_offsets.empty() || col > MAX_U32) return std::nullopt;
    const std::string prefix = quote_sheet(sheet) + "!";
    const std::string letters = orlith_core::addr::col_to_letters(static_cast<std::uint32_t>(col));
    std::string out;
    std::size_t runs = 0;
    for (std::size_t i = 0; i < row_offsets.size();) {
        std::size_t last = i;
        while (last + 1 < row_offsets.size() && std::uint64_t{row_offsets[last]} + 1 == row_offsets[last + 1]) ++last;
        const std::uint64_t top = std::uint64_t{first_row} + row_offsets[i];
        const std::uint64_t bottom = std::uint64_t{first_row} + row_offsets[last];
        // The one-based row written must fit as well.
        if (bottom + 1 > MAX_U32) return std::nullopt;
        if (runs++ > 0) out += ',';
        out += prefix + absolute(letters, top);
        if (last > i) out += ":" + absolute(letters, bottom);
        i = last + 1;
    }
    // Several runs are wrapped in parentheses so that their commas read as a union and not as
    // argument separators.
    return runs == 1 ? out : "(" + out + ")";
}

}  // namespace orlith_engine::pivot
