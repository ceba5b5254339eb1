/*
 * Turns a cell into the text a user sees. cell_text chooses between the formula's source, when the
 * sheet shows formulas and this one may be seen, and value_text, which formats the value with the
 * cell's number format. formula_hidden makes the second half of that choice and can also answer
 * for cells that a spill fills.
 */
#include <string>

#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_engine::display {

namespace {

// In UTF-8 a byte of the form 10xxxxxx continues a character, so an insertion before it would
// split that character. The end of the text counts as a boundary; an offset past it does not.
bool on_char_boundary(const std::string& text, std::size_t offset) noexcept {
    if (offset == text.size()) return true;
    return offset < text.size() && (static_cast<unsigned char>(text[offset]) & 0xC0) != 0x80;
}

}  // namespace

std::string value_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    const auto& style = wb.styles.get(sheet.style_id(row, col));
    const orlith_numfmt::NumberFormat format = parsed(style.num_fmt.code());
    orlith_numfmt::Formatted shown = orlith_numfmt::format_value(sheet.value(row, col), format, wb.date_system);
    // The fill repeats to the column's width only where a cell is painted; text stands for it with one blank.
    if (shown.fill && on_char_boundary(shown.text, shown.fill->offset)) shown.text.insert(shown.fill->offset, 1, ' ');
    return std::move(shown.text);
}

// The hidden flag counts only on a protected sheet. A spilled cell has no formula of its own, so
// the style of the spill range's first cell decides.
bool formula_hidden(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (!sheet.protection) return false;
    orlith_core::addr::CellRef formula_at{row, col};
    const auto* cell = sheet.cells.get(row, col);
    if (!cell || !cell->formula) {
        const auto* spill = sheet.spill_ranges->covering(row, col);
        if (!spill) return false;
        formula_at = spill->range.start;
    }
    return wb.styles.get(sheet.style_id(formula_at.row, formula_at.col)).protection.hidden;
}

std::string cell_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet.show_formulas) {
        const auto* cell = sheet.cells.get(row, col);
        if (cell && cell->formula && !formula_hidden(wb, sheet, row, col)) return "=" + cell->formula.text();
    }
    return value_text(wb, sheet, row, col);
}

}  // namespace orlith_engine::display
