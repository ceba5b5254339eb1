/*
 * Writes a sheet's used range as CSV bytes, row by row, with the text of each cell supplied by a
 * callback. A size limit is enforced twice: before anything is allocated, against the separators
 * alone, and again after each row, against the real output. An empty sheet gives empty output.
 */
#include "orlith_xlsx/csv/write_csv.h"

#include <string_view>

#include "orlith_core/num.h"

namespace orlith_xlsx::csv {
namespace {

constexpr std::uint64_t MIB = std::uint64_t{1} << 20;

IoError too_large(const std::string& inner, std::uint64_t limit) {
    return IoError::too_large("the CSV would be " + inner + ", over the limit of " + std::to_string(limit / MIB) +
                              " MiB; export a smaller range");
}

// The delimiter as written: one byte, or the two-byte UTF-8 form of U+0080 to U+00FF.
std::string written_delimiter(std::uint8_t delimiter) {
    // Zero stands for the default, a comma.
    if (delimiter == 0) return ",";
    if (delimiter < 0x80) return std::string(1, static_cast<char>(delimiter));
    // 0xE9 becomes C3 A9: its top two bits go into the first byte and the low six into the second.
    return {static_cast<char>(0xC0 | (delimiter >> 6)), static_cast<char>(0x80 | (delimiter & 0x3F))};
}

bool needs_quotes(std::string_view text, std::string_view delimiter, std::string_view specials) noexcept {
    if (text.find_first_of(specials) != std::string_view::npos) return true;
    // A two-byte delimiter is searched for as a whole, because other characters can share one of
    // its bytes.
    return delimiter.size() > 1 && text.find(delimiter) != std::string_view::npos;
}

void append(std::vector<std::uint8_t>& out, std::string_view text) { out.insert(out.end(), text.begin(), text.end()); }

void append_field(std::vector<std::uint8_t>& out, std::string_view text, std::string_view delimiter,
                  std::string_view specials) {
    if (!needs_quotes(text, delimiter, specials)) {
        append(out, text);
        return;
    }
    out.push_back('"');
    for (const char c : text) {
        // Quotes inside are doubled: a"b is written as "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(static_cast<std::uint8_t>(c));
    }
    out.push_back('"');
}

}  // namespace

orlith_core::Result<std::vector<std::uint8_t>, IoError> write_csv_limited(const orlith_model::sheet::Sheet& sheet,
                                                                          std::uint8_t delimiter, std::uint64_t limit,
                                                                          const CellText& cell_text) {
    const auto used = sheet.used_range();
    if (!used) return std::vector<std::uint8_t>{};
    // Widened before the arithmetic, so that the added 1 can't overflow 32 bits.
    const std::uint64_t rows = std::uint64_t{used->end.row} - used->start.row + 1;
    const std::uint64_t cols = std::uint64_t{used->end.col} - used->start.col + 1;

    const std::string delim = written_delimiter(delimiter);
    // The delimiters and line ends alone; rows and columns come from the sheet, so the product is checked.
    const auto least = orlith_core::num::checked_mul<std::uint64_t>(rows, (cols - 1) * delim.size() + 2);
    if (!least || *least > limit) {
        // When the product overflows, the largest 64-bit size is reported as the lower bound.
        const std::uint64_t least_mib = least ? *least / MIB : UINT64_MAX / MIB;
        return too_large("at least " + std::to_string(least_mib) + " MiB (" + std::to_string(rows) + " rows by " +
                             std::to_string(cols) + " columns)",
                         limit);
    }

    // With a one-byte delimiter, one scan finds every byte that calls for quotes.
    std::string specials = "\"\n\r";
    if (delim.size() == 1) specials += delim;

    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(*least));
    std::string text;
    for (std::uint32_t row = used->start.row; row <= used->end.row; ++row) {
        for (std::uint32_t col = used->start.col; col <= used->end.col; ++col) {
            if (col != used->start.col) append(out, delim);
            // One buffer serves all the cells, so it must be emptied before the callback fills it.
            text.clear();
            cell_text(row, col, text);
            append_field(out, text, delim, specials);
        }
        append(out, "\r\n");
        // Tested once a row is complete, so the buffer can pass the limit by up to one row before
        // the error. The message counts rows from 1.
        if (out.size() > limit)
            return too_large("more than " + std::to_string(limit / MIB) + " MiB (stopped at row " +
                                 std::to_string(std::uint64_t{row} + 1) + ")",
                             limit);
    }
    return out;
}

}  // namespace orlith_xlsx::csv
