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

// The longest fixed form of a double: 5e-324 takes "0." and 324 digits.
constexpr std::size_t PLAIN_NUMBER_MAX = 400;

// Shortest digits that read back to the same double, never with an exponent.
void append_plain_number(double x, std::string& out) {
    if (x == 0) x = 0;  // -0 is not below zero, so it gets no sign
    char buf[PLAIN_NUMBER_MAX];
    const auto written = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed);
    out.append(buf, written.ptr);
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
