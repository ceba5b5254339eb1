/*
 * Fits a row's stored height to its content. auto_row_height leaves custom rows alone, sends plain
 * rows back to the default height, and measures the others cell by cell, taking the tallest. A
 * height is stored only if it differs enough from the sheet's default, so rows that need nothing
 * special carry no size.
 */
#include "orlith_engine/cmd/row_height.h"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/num.h"
#include "orlith_engine/cmd/format.h"
#include "orlith_engine/display.h"
#include "orlith_model/features/rich_text.h"
#include "orlith_model/scan/range.h"

#include "cmd/format/text_lines.h"

namespace orlith_engine::cmd {
namespace {

using orlith_model::features::LineInfo;
using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

constexpr float REFERENCE_SIZE = 11.0f;  // points at which a row has the default height
// Caps what each single cell may ask for.
constexpr float MAX_HEIGHT = 546.0f;
constexpr float TOLERANCE = 0.5f;
constexpr float H_INSET = 6.0f;

// One line of text at the size, never shorter than the default row scaled to it.
float one_line(float size, float default_height) {
    // With a default height of 20, size 11 gives 20 either way, and size 8 gives 14 rounded
    // against about 14.55 scaled, so 14.55 wins. A scaled height that is not a number falls back
    // to the rounded one.
    const float rounded = std::round(1.8f * size);
    const float scaled = default_height * size / REFERENCE_SIZE;
    return std::isnan(scaled) ? rounded : std::max(rounded, scaled);
}

// A hidden column has width 0, whatever size it stores. No record, or a record without a size,
// means the sheet's default.
float column_width(const Sheet& sheet, std::uint32_t col) {
    const auto rec = sheet.cols->find(col);
    if (rec == sheet.cols->end()) return sheet.default_col_width;
    if (rec->second.hidden) return 0.0f;
    return rec->second.size.value_or(sheet.default_col_width);
}

// Shown lines, each wrapped into as many as the width needs.
std::size_t line_count(std::string_view text, std::optional<float> wrap_width, float size, bool bold) {
    std::size_t n = 0;
    format::for_each_line(text, [&](std::string_view line) {
        if (!wrap_width) {
            ++n;
            return;
        }
        const float lines = std::ceil(format::approx_text_width(line, bold, size) / *wrap_width);
        // A zero or NaN result fails the comparison and counts as one line, so blank lines still
        // take up height.
        const std::size_t count = lines >= 1.0f ? orlith_core::num::saturating_cast<std::size_t>(lines) : 1;
        n = orlith_core::num::checked_add(n, count).value_or(SIZE_MAX);
    });
    return std::max<std::size_t>(n, 1);
}

// A text with runs is as large as its largest run.
float text_size(const Workbook& wb, const orlith_model::cell::Cell& cell, const orlith_model::style::Font& font) {
    // Runs are looked up by the text and not by the cell, so cells with the same text share them.
    const auto* runs = wb.rich_texts && cell.value.is_text() ? wb.rich_texts->find(cell.value.as_text()) : nullptr;
    float size = font.size;
    if (runs != nullptr)
        for (const auto& run : *runs) size = std::max(size, orlith_model::features::run_font(run, font).size);
    return size;
}

// Needed beside row_is_plain because runs are kept in the workbook, outside the row's cells. The
// row is walked only if there are any runs at all.
bool holds_runs(const Workbook& wb, const Sheet& sheet, std::uint32_t row) {
    if (!wb.rich_texts || wb.rich_texts->empty()) return false;
    for (auto [col, cell] : sheet.cells.row(row, 0, orlith_core::addr::MAX_COL))
        if (cell.value.is_text() && wb.rich_texts->find(cell.value.as_text()) != nullptr) return true;
    return false;
}

float needed_height(const Workbook& wb, const Sheet& sheet, std::uint32_t row) {
    float height = sheet.default_row_height;
    for (auto [col, cell] : sheet.cells.row(row, 0, orlith_core::addr::MAX_COL)) {
        const auto& style = wb.styles.get(cell.style);
        const float size = text_size(wb, cell, style.font);
        const float line = one_line(size, sheet.default_row_height);
        float need = 0.0f;
        // A cell with formatting but no content raises the row only if its font is larger than
        // REFERENCE_SIZE.
        if (!cell.has_content()) {
            need = size <= REFERENCE_SIZE ? 0.0f : line;
        } else {
            std::optional<float> wrap_width;
            // The two lower bounds keep the divisor in line_count positive: a hidden column goes
            // from 0 to 1 to -5 and ends at 1, a column of 64 gives 58.
            if (style.align.wrap) wrap_width = std::max(std::max(column_width(sheet, col), 1.0f) - H_INSET, 1.0f);
            const std::string text = display::cell_text(wb, sheet, row, col);
            const std::size_t n = line_count(text, wrap_width, size, style.font.bold);
            // Three lines at size 11 give 14.67 * 1.22 * 3 + 5, about 58.7, rounded up to 59.
            need = n <= 1 ? line : std::ceil(size * 96.0f / 72.0f * 1.22f * float(n) + 5.0f);
        }
        height = std::max(height, std::min(need, MAX_HEIGHT));
    }
    return height;
}

bool says_nothing(const LineInfo& info) { return info == LineInfo{}; }

// Writes the row's size, removing a record left saying nothing.
void store_size(Workbook& wb, std::size_t index, std::uint32_t row, std::optional<float> size) {
    const Sheet& sheet = *wb.sheet(index);
    const auto rec = sheet.rows->find(row);
    // Nothing to change: no record and no size to write, or the same size already there. Returning
    // here avoids asking for mutable rows.
    if (rec == sheet.rows->end() ? !size : rec->second.size == size) return;
    auto& rows = wb.sheet_mut(index)->rows.make_mut();
    // Creates the record if the row has none.
    LineInfo& info = rows[row];
    info.size = size;
    // Clearing the size drops the record only when its other fields are at their defaults too.
    if (says_nothing(info)) rows.erase(row);
}

}  // namespace

void auto_row_height(Workbook& wb, std::size_t index, std::uint32_t row) {
    const Sheet* sheet = wb.sheet(index);
    if (!sheet) return;
    const auto rec = sheet->rows->find(row);
    if (rec != sheet->rows->end() && rec->second.custom) return;
    if (orlith_model::scan::row_is_plain(sheet->cells, wb.styles, row) && !holds_runs(wb, *sheet, row)) {
        // A size left from earlier content is removed, so the row falls back to the default.
        if (rec != sheet->rows->end() && rec->second.size) store_size(wb, index, row, std::nullopt);
        return;
    }
    const float height = needed_height(wb, *sheet, row);
    // With a default of 20, a needed height of 20.4 is not stored, while 20.5 is.
    const float gap = std::abs(height - sheet->default_row_height);
    store_size(wb, index, row, gap >= TOLERANCE ? std::optional(height) : std::nullopt);
}

}  // namespace orlith_engine::cmd
