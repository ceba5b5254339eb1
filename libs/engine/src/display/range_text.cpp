/*
 * Writes a cell range as tab-separated lines, using the text that cell_text gives for each cell.
 * Hidden rows are left out, and very large ranges are cut to their top left part. A missing sheet
 * or a reversed range gives empty text.
 */
#include <algorithm>
#include <cstdint>
#include <string>

#include "orlith_engine/display.h"

namespace orlith_engine::display {

namespace {

constexpr std::uint64_t MAX_CELLS = 2'000'000;
constexpr std::uint64_t CAPPED_ROWS = 2'000;
constexpr std::uint64_t CAPPED_COLS = 1'000;

// Quoted, inner quotes doubled, when the text would break a tab-separated line.
void append_field(std::string& out, const std::string& text) {
    if (text.find_first_of("\t\n\"") == std::string::npos) {
        out += text;
        return;
    }
    out += '"';
    for (const char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

}  // namespace

std::string range_text(const Workbook& wb, std::size_t sheet_index, const orlith_core::addr::RangeRef& range) {
    const Sheet* sheet = wb.sheet(sheet_index);
    if (!sheet || range.end.row < range.start.row || range.end.col < range.start.col) return {};
    std::uint64_t last_row = range.end.row;
    std::uint64_t last_col = range.end.col;
    const std::uint64_t rows = last_row - range.start.row + 1;
    const std::uint64_t cols = last_col - range.start.col + 1;
    // The area decides, but each side is cut on its own: 3,000 rows by 1,000 columns become 2,000
    // by 1,000, while 1,048,576 rows by 2 columns become 2,000 by 2.
    if (rows * cols > MAX_CELLS) {
        last_row = std::min<std::uint64_t>(last_row, range.start.row + CAPPED_ROWS - 1);
        last_col = std::min<std::uint64_t>(last_col, range.start.col + CAPPED_COLS - 1);
    }
    std::string out;
    // With 64-bit counters the loop can step past the largest 32-bit row; a 32-bit counter would
    // wrap to 0 and never end.
    for (std::uint64_t row = range.start.row; row <= last_row; ++row) {
        const auto r = static_cast<std::uint32_t>(row);
        // A hidden row leaves no line, yet it still counts toward the caps.
        if (sheet->is_row_hidden(r)) continue;
        for (std::uint64_t col = range.start.col; col <= last_col; ++col) {
            if (col != range.start.col) out += '\t';
            append_field(out, cell_text(wb, *sheet, r, static_cast<std::uint32_t>(col)));
        }
        out += '\n';
    }
    return out;
}

}  // namespace orlith_engine::display
