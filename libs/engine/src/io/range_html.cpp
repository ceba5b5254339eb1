/*
 * Writes a range as one HTML table for the clipboard, or gives nothing if the range or the result
 * is too big. range_html checks the limits, then walk() calls back for each row and cell, and the
 * callbacks append to one ClipboardHtml. An append that gives false stops the walk, so a partial
 * table is never returned.
 */
#include <array>
#include <cstdint>

#include "html_table.h"
#include "orlith_engine/display.h"
#include "orlith_engine/io/html.h"

namespace orlith_engine::io {

namespace {

constexpr std::uint64_t MAX_CELLS = 10'000;
constexpr std::string_view TABLE_OPEN =
    "<table style=\"border-collapse:collapse;font-family:Calibri,Carlito,Arial,sans-serif;font-size:11pt\">";
// The first {} takes the cell's CSS, the second its span attributes, so the order of `fill` must
// match.
constexpr std::string_view CELL_OPEN =
    "<td style=\"border:1px solid #d4d4d4;padding:2px 4px;white-space:pre-wrap;{}\"{}>";

// Line breaks (LF, CR LF, CR) become <br>, so the fragment stays one line.
bool append_cell_text(ClipboardHtml& out, std::string_view text) {
    std::size_t run = 0;  // start of the bytes written unchanged
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::string_view replacement;
        std::size_t skip = 0;
        switch (text[i]) {
            // CR LF counts as one break; `skip` steps over the LF.
            case '\r': replacement = "<br>"; skip = i + 1 < text.size() && text[i + 1] == '\n' ? 1 : 0; break;
            case '\n': replacement = "<br>"; break;
            case '"': replacement = "&quot;"; break;
            case '&': replacement = "&amp;"; break;
            case '<': replacement = "&lt;"; break;
            case '>': replacement = "&gt;"; break;
            // Ordinary bytes leave `run` alone and are appended together at the next special
            // character or at the end.
            default: continue;
        }
        if (!out.append(text.substr(run, i - run)) || !out.append(replacement)) return false;
        // For "a\r\nb" the CR is at 1: `skip` moves i to 2, `run` becomes 3, and the loop goes on
        // at "b".
        i += skip;
        run = i + 1;
    }
    return out.append(text.substr(run));
}

}  // namespace

std::optional<std::string> range_html(const Workbook& wb, std::size_t sheet_index,
                                      const orlith_core::addr::RangeRef& range, std::size_t plain_text_len) {
    const Sheet* sheet = wb.sheet(sheet_index);
    if (!sheet || plain_text_len > ClipboardHtml::CAP) return std::nullopt;
    // walk() stops only when it meets the end row and column exactly, so a reversed range must not
    // reach it.
    if (range.end.row < range.start.row || range.end.col < range.start.col) return std::nullopt;
    // Widened before the + 1, so a range over all 32-bit rows does not wrap to 0.
    const std::uint64_t rows = std::uint64_t{range.end.row} - range.start.row + 1;
    const std::uint64_t cols = std::uint64_t{range.end.col} - range.start.col + 1;
    // Hidden and merged cells count too, which keeps this test free of any scan of the sheet.
    if (rows * cols > MAX_CELLS) return std::nullopt;

    ClipboardHtml out;
    if (!out.append(TABLE_OPEN)) return std::nullopt;
    const bool written = html_table::walk(
        *sheet, range, [&](std::uint32_t) { return out.append("<tr>"); },
        [&](std::uint32_t row, std::uint32_t col, const html_table::MergeSpan* span) {
            const std::string css = html_cell_css(wb, *sheet, row, col);
            const std::string spans = span ? html_table::span_attributes(*span) : std::string();
            // Holds views only; `css` and `spans` are named variables so that they outlive the
            // append.
            const std::array<std::string_view, 2> fill{css, spans};
            return out.append_filled(CELL_OPEN, fill) &&
                   append_cell_text(out, display::cell_text(wb, *sheet, row, col)) && out.append("</td>");
        },
        [&] { return out.append("</tr>"); });
    if (!written || !out.append("</table>")) return std::nullopt;
    return out.take();
}

}  // namespace orlith_engine::io
