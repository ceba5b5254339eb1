/*
 * Produces the text a cell offers for editing. Anything but a constant number in a date format
 * keeps its plain input text. For such a number the displayed text is tried first, then an ISO
 * form, and the first that parses back to the same number is used; if neither does, the input text
 * stands.
 */
#include <charconv>
#include <cmath>
#include <string>

#include "orlith_core/date.h"
#include "orlith_core/parse.h"
#include "orlith_engine/display.h"
#include "orlith_numfmt/format_value.h"

namespace orlith_engine::display {

namespace {

using orlith_core::date::DateSystem;

// The tolerance is in days: 1e-9 is about 0.09 ms, while one second is about 1.2e-5. Rounding
// passes, but text that lost its seconds fails.
bool reads_back(const std::string& text, double x, DateSystem system) {
    const orlith_core::value::Value read = orlith_core::parse::parse_input(text, system).value;
    return read.is_number() && std::fabs(read.as_number() - x) <= 1e-9;
}

// A 32-bit number needs at most 11 characters with its sign, so the buffer always suffices.
// Numbers wider than the width stay whole.
void append_padded(std::string& out, std::int32_t n, int width) {
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const auto length = static_cast<int>(end - digits);
    if (length < width) out.append(static_cast<std::size_t>(width - length), '0');
    out.append(digits, end);
}

// "2024-03-05", "07:30:18" or both, whichever parts the serial has.
std::optional<std::string> iso_text(double x, DateSystem system) {
    const auto when = orlith_core::date::datetime_from_serial(system, x);
    if (!when) return std::nullopt;
    std::string out;
    // Below 1 there is only a time: 0.3125 gives 07:30:00. In the 1900 system 45356 stops after
    // 2024-03-05, and 45356.3125 goes on to add 07:30:00.
    if (x >= 1) {
        append_padded(out, when->year, 4);
        out += '-';
        append_padded(out, when->month, 2);
        out += '-';
        append_padded(out, when->day, 2);
        if (x == std::floor(x)) return out;
        out += ' ';
    }
    append_padded(out, when->hour, 2);
    out += ':';
    append_padded(out, when->minute, 2);
    out += ':';
    append_padded(out, when->second, 2);
    return out;
}

}  // namespace

std::string edit_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col) {
    if (sheet.cell_pictures->contains(orlith_core::addr::CellRef{row, col})) return {};
    const auto* cell = sheet.cells.get(row, col);
    if (!cell) return {};
    std::string base = cell->input_text();
    if (cell->formula || !cell->value.is_number()) return base;
    const orlith_numfmt::NumberFormat format = parsed(wb.styles.get(cell->style).num_fmt.code());
    if (!has_date_section(format)) return base;

    const double x = cell->value.as_number();
    std::string shown = orlith_numfmt::format_value(cell->value, format, wb.date_system).text;
    // A format that shows only the day turns 45356.3125 into text that reads back as 45356, so the
    // ISO form gets its turn.
    if (reads_back(shown, x, wb.date_system)) return shown;
    std::optional<std::string> candidate = iso_text(x, wb.date_system);
    if (candidate && reads_back(*candidate, x, wb.date_system)) return std::move(*candidate);
    return base;
}

}  // namespace orlith_engine::display
