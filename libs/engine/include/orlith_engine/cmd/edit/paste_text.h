#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_core/cell_budget.h"
#include "orlith_core/result.h"
#include "orlith_engine/clip_html.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/error.h"
#include "orlith_model/sheet/workbook.h"
#include "orlith_model/store/cell.h"

// Pasting what another program put on the system clipboard.
namespace orlith_engine::cmd::edit {

// Clipboard HTML longer than this is not read.
inline constexpr std::size_t MAX_HTML_BYTES = 16'777'216;

// Rows of field texts, in reading order.
using TextRows = std::vector<std::vector<std::string>>;

// Tab-separated text as fields: a quoted field keeps tabs and line breaks and
// reads "" as one quote; carriage returns outside quotes are skipped; one
// trailing line feed adds no row. Each field takes a cell of the budget, before
// it is kept: none once the budget refuses one.
std::optional<TextRows> text_rows(std::string_view text, orlith_core::CellBudget& budget);

// The cells of the first table of the HTML, each at the column where it starts,
// a span moving the cells after it, so that the cell at column c of row r lines up
// with field c of text row r. A span costs one cell however wide it is, and a row
// holds at most `width` columns, the pasted text's width. Comments and the content
// of style and script elements are skipped; a nested table ends the reading.
clip_html::HtmlRows html_rows(std::string_view html, std::size_t width = clip_html::MAX_ROW_CELLS);

// Turns a text cell back into the number the HTML cell recorded for the same
// shown text, unless the cell is formatted as text; a General cell also gets
// a number format that shows the number as the text did.
void numeric_from_html(orlith_model::cell::Cell& cell, std::string_view field, const clip_html::HtmlCell* html,
                       orlith_model::workbook::Workbook& wb);

// Enters each field at anchor + (row, field) on the sheet as if typed, then
// selects the pasted block; fields past the sheet's edge are skipped.
orlith_core::Result<void, EngineError> paste_text(Ctx& ctx, const TextRows& rows, orlith_core::addr::CellRef anchor,
                                                  std::size_t sheet, const clip_html::HtmlRows& html,
                                                  std::uint64_t row_count, std::uint64_t col_count);

}  // namespace orlith_engine::cmd::edit
