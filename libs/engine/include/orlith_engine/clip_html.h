#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces with which the paste command reads an HTML table from the system
// clipboard; the command runs the tag scanner itself. Nothing here keeps state.
namespace orlith_engine::clip_html {

// The most cells a row of the table may reach through column spans.
inline constexpr std::uint32_t MAX_ROW_CELLS = 16'384;

// One cell read from the clipboard table. A spanning cell is held once: the
// columns its span covers after the first hold nothing.
struct HtmlCell {
    std::optional<double> num;  // from "x:num", else "sdval"; finite only
    std::string text;           // references decoded, whitespace collapsed
    std::uint32_t col = 0;      // its first column in the row, from 0
    std::uint32_t colspan = 1;  // the columns it covers, cut at the row's limit
};

// A cell between its start tag and its end.
struct PendingCell {
    std::optional<double> num;
    std::string raw;  // character references still encoded
    std::uint32_t colspan = 1;  // 1 to MAX_ROW_CELLS
};

// Each row's cells in column order, side by side.
using HtmlRows = std::vector<std::vector<HtmlCell>>;

// The columns a row covers, its cells' spans included.
std::size_t row_width(const std::vector<HtmlCell>& row) noexcept;

// The cell that starts at column `col` of row `row`; none past the table's rows
// or cells, or where a span covers the column.
const HtmlCell* cell_at(const HtmlRows& table, std::size_t row, std::size_t col) noexcept;

// The value of an attribute of a start tag's text (what follows the tag's name),
// as written; the name is compared ignoring ASCII case. None when the
// attribute is missing or has no value.
std::optional<std::string_view> attr(std::string_view tag, std::string_view name);

// Takes the pending cell, decodes and collapses its text and appends it to the
// last row, spanning its columns up to the row's limit (`width`, at most
// MAX_ROW_CELLS). Does nothing without a pending cell.
void finish(HtmlRows& table, std::optional<PendingCell>& pending, std::size_t width = MAX_ROW_CELLS);

// U+00A0 as a blank, whitespace runs as one blank, both ends trimmed.
std::string normalized(std::string_view text);

// A number-format code under which the number shows as the text ("#,##0.00"
// for "1,234.50"), or none when no such code is found.
std::optional<std::string> format_for(std::string_view text, double number);

}  // namespace orlith_engine::clip_html
