/*
 * Writes the used range of one sheet as a complete web page, held in memory and bounded by rows
 * and bytes. to_html_limited writes the head, lets walk() call back for each row and cell, and
 * closes the page; to_html does the same with the standard limit. A missing sheet gives an empty
 * string, while a sheet without a used range gives a page with an empty table.
 */
#include <cstdint>
#include <string>

#include "html_table.h"
#include "orlith_engine/display.h"
#include "orlith_engine/io/html.h"
#include "orlith_xlsx/io_error.h"

namespace orlith_engine::io {

namespace {

constexpr std::uint64_t MAX_ROWS = 100'001;
// In bytes: 536870912 / 1048576 = 512 MiB.
constexpr std::size_t PAGE_LIMIT = 536'870'912;
constexpr std::size_t MIB = 1'048'576;

std::string head(std::string_view sheet_name) {
    return "<!doctype html><html><head><meta charset=\"utf-8\"><title>" + esc(sheet_name) +
           "</title><style>table{border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;"
           "font-size:11pt}td{border:1px solid #d4d4d4;padding:2px 4px;white-space:nowrap}</style></head>"
           "<body><table>";
}

// Rows count from 0 inside and from 1 in the message, so row 0 is reported as row 1; widening
// keeps the + 1 from wrapping.
std::string too_large(std::size_t limit, std::uint32_t row) {
    const std::string mib = std::to_string(limit / MIB);
    return orlith_xlsx::IoError::too_large("the web page would be more than " + mib + " MiB (stopped at row " +
                                           std::to_string(std::uint64_t{row} + 1) + "), over the limit of " + mib +
                                           " MiB; export a smaller range")
        .display();
}

}  // namespace

orlith_core::Result<std::string> to_html_limited(const Workbook& wb, std::size_t sheet_index, std::size_t limit) {
    const Sheet* sheet = wb.sheet(sheet_index);
    if (!sheet) return std::string();
    std::string out = head(sheet->name);
    if (const auto used = sheet->used_range()) {
        const std::uint64_t rows = std::uint64_t{used->end.row} - used->start.row + 1;
        // Tested before the walk, on the height of the used range, so hidden rows count as well.
        if (rows > MAX_ROWS)
            return orlith_core::fail("the sheet is too tall for a web page (" + std::to_string(rows) +
                                     " rows, at most " + std::to_string(MAX_ROWS) +
                                     "). Save as .xlsx or CSV instead.");
        // walk() reports only true or false, so the cell callback keeps the row for the error
        // message. It is the only callback that can stop the walk, so the row is set whenever that
        // happens.
        std::uint32_t stopped_at = 0;
        const bool written = html_table::walk(
            *sheet, *used, [&](std::uint32_t) {
                out += "<tr>";
                return true;
            },
            [&](std::uint32_t row, std::uint32_t col, const html_table::MergeSpan* span) {
                out.append("<td style=\"").append(html_cell_css(wb, *sheet, row, col)).append("\"");
                if (span) out += html_table::span_attributes(*span);
                out.append(">").append(esc(display::cell_text(wb, *sheet, row, col))).append("</td>");
                stopped_at = row;
                // Tested after the append, so the cell that crosses the limit is already in the
                // buffer when the walk stops. The whole text is then dropped in favor of the
                // error.
                return out.size() <= limit;
            },
            [&] {
                out += "</tr>";
                return true;
            });
        if (!written) return orlith_core::fail(too_large(limit, stopped_at));
    }
    out += "</table></body></html>";
    return out;
}

orlith_core::Result<std::string> to_html(const Workbook& wb, std::size_t sheet) {
    return to_html_limited(wb, sheet, PAGE_LIMIT);
}

}  // namespace orlith_engine::io
