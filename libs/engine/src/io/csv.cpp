#include "orlith_engine/io/csv.h"

#include <charconv>
#include <cmath>
#include <string>

#include "orlith_core/utf8.h"
#include "orlith_engine/display.h"
#include "orlith_xlsx/csv/write_csv.h"

namespace orlith_engine::io {
namespace {

using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// The shortest digits that read back to the same double, laid out without an
// exponent: 1e21 is a one and 21 zeros. The fixed form of to_chars would instead
// spell a large number's exact binary value digit for digit.
void append_plain_number(double x, std::string& out) {
    if (x == 0) {
        out += '0';  // -0 too: it is not below zero
        return;
    }
    char sci[32];  // "-d.dddddddddddddddde-308"
    const auto written = std::to_chars(sci, sci + sizeof sci, x, std::chars_format::scientific);
    const std::string_view text(sci, static_cast<std::size_t>(written.ptr - sci));
    const std::size_t e_at = text.find('e');
    std::string_view mantissa = text.substr(0, e_at);
    if (mantissa.front() == '-') {
        out += '-';
        mantissa.remove_prefix(1);
    }
    int exponent = 0;
    std::from_chars(text.data() + e_at + (text[e_at + 1] == '+' ? 2 : 1), text.data() + text.size(), exponent);

    char digits[20];
    std::size_t count = 0;
    for (const char c : mantissa)
        if (c != '.') digits[count++] = c;
    const std::string_view all(digits, count);
    // Digits before the decimal point: from -323 to 309 for a finite double.
    const int before = exponent + 1;
    if (before <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-before), '0');
        out += all;
    } else if (static_cast<std::size_t>(before) >= count) {
        out += all;
        out.append(static_cast<std::size_t>(before) - count, '0');
    } else {
        out += all.substr(0, static_cast<std::size_t>(before));
        out += '.';
        out += all.substr(static_cast<std::size_t>(before));
    }
}

void append_cell_text(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col, std::string& out) {
    const auto& style = wb.styles.get(sheet.style_id(row, col));
    const auto value = sheet.value(row, col);
    if (value.is_number() && std::isfinite(value.as_number()) &&
        orlith_core::utf8::eq_ignore_ascii_case(style.num_fmt.code(), "General")) {
        append_plain_number(value.as_number(), out);
        return;
    }
    out += display::value_text(wb, sheet, row, col);
}

}  // namespace

orlith_core::Result<std::vector<std::uint8_t>> csv(const Workbook& wb, std::size_t sheet, std::uint8_t delimiter) {
    const Sheet* source = wb.sheet(sheet);
    if (!source) return std::vector<std::uint8_t>{};
    auto bytes = orlith_xlsx::csv::write_csv_limited(
        *source, delimiter, CSV_LIMIT,
        [&](std::uint32_t row, std::uint32_t col, std::string& out) { append_cell_text(wb, *source, row, col, out); });
    if (!bytes) return orlith_core::fail(bytes.error().display());
    return std::move(bytes).value();
}

}  // namespace orlith_engine::io
