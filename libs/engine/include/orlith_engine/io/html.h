#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_model/sheet/workbook.h"

// Cells as HTML tables: a styled one-line fragment for the system clipboard and
// a whole web page of a sheet. Neither changes the workbook.
namespace orlith_engine::io {

using orlith_model::sheet::Sheet;
using orlith_model::workbook::Workbook;

// A text buffer that never grows past CAP bytes: a piece is appended whole or
// not at all, so copying a huge selection never builds a huge text.
class ClipboardHtml {
public:
    static constexpr std::size_t CAP = 4'194'304;

    bool append(std::string_view piece);
    // The character's UTF-8 bytes.
    bool append_char(char32_t c);
    // Each "{}" of the template filled with the next value, piece by piece.
    bool append_filled(std::string_view templ, std::span<const std::string_view> values);

    const std::string& text() const noexcept { return text_; }
    std::string take() noexcept { return std::move(text_); }

private:
    std::string text_;
};

// The clipboard fragment of a range, or none when the range has more than
// 10,000 cells, the plain text for it is longer than ClipboardHtml::CAP bytes,
// the sheet index is past the end, or the fragment would pass the cap.
std::optional<std::string> range_html(const Workbook& wb, std::size_t sheet, const orlith_core::addr::RangeRef& range,
                                      std::size_t plain_text_len);

// The web page of a sheet's used range; empty past the sheets. Fails on more
// than 100,001 rows and, while writing, when the page grows past 512 MiB.
orlith_core::Result<std::string> to_html(const Workbook& wb, std::size_t sheet);
// to_html with the size bound in bytes.
orlith_core::Result<std::string> to_html_limited(const Workbook& wb, std::size_t sheet, std::size_t limit);

// The inline CSS declarations of a cell (bold, italic, colour, background, alignment).
std::string html_cell_css(const Workbook& wb, const Sheet& sheet, std::uint32_t row, std::uint32_t col);

// Escapes &, <, > and the double quote for text and attribute values.
std::string esc(std::string_view text);

}  // namespace orlith_engine::io
