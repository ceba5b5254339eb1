/*
 * Writes a grid of pasted text fields into a sheet, cell by cell from an anchor, then selects the
 * pasted block. Each field is first read as typed input; numeric_from_html may then turn a result
 * that stayed text into a number when the matching HTML cell carries one. The sheet is fetched for
 * writing only after that step, because the conversion can add a style to the workbook.
 */
#include <algorithm>
#include <optional>
#include <utility>

#include "orlith_core/addr.h"
#include "orlith_engine/cmd/edit/input.h"
#include "orlith_engine/cmd/edit/paste_text.h"

namespace orlith_engine::cmd::edit {
namespace {

using orlith_core::addr::CellRef;
using orlith_core::addr::MAX_COL;
using orlith_core::addr::MAX_ROW;
using orlith_core::addr::RangeRef;
using orlith_core::value::Value;
using orlith_model::cell::Cell;

std::uint32_t clamped(std::uint64_t position, std::uint32_t last) {
    return static_cast<std::uint32_t>(std::min<std::uint64_t>(position, last));
}

}  // namespace

void numeric_from_html(Cell& cell, std::string_view field, const clip_html::HtmlCell* html,
                       orlith_model::workbook::Workbook& wb) {
    // A formula, or a value that input reading has already recognised as something other than
    // text, stays as it is.
    if (html == nullptr || !html->num || cell.formula || !cell.value.is_text()) return;
    const std::string_view code = wb.styles.get(cell.style).num_fmt.code();
    if (code == "@") return;
    // Both forms must hold the same text after normalizing, or the number could belong to a
    // different field.
    if (clip_html::normalized(html->text) != clip_html::normalized(field)) return;
    // Negative zero compares equal to 0 and so becomes plain 0.0.
    const double number = *html->num == 0 ? 0.0 : *html->num;
    cell.value = Value::number(number);
    if (code != "General") return;
    if (auto shown = clip_html::format_for(field, number)) {
        cell.style = wb.styles.derive(cell.style, [&](orlith_model::style::Style& style) {
            style.num_fmt = orlith_model::style::NumFmt(orlith_core::SharedStr(*shown));
        });
    }
}

orlith_core::Result<void, EngineError> paste_text(Ctx& ctx, const TextRows& rows, CellRef anchor, std::size_t sheet,
                                                  const clip_html::HtmlRows& html, std::uint64_t row_count,
                                                  std::uint64_t col_count) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::uint64_t row = std::uint64_t{anchor.row} + r;
        if (row > MAX_ROW) break;
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const std::uint64_t col = std::uint64_t{anchor.col} + c;
            if (col > MAX_COL) break;
            const CellRef at{static_cast<std::uint32_t>(row), static_cast<std::uint32_t>(col)};
            const std::string& field = rows[r][c];
            auto made = input_to_cell(field, sheet, at.row, at.col, ctx.wb);
            // Input that cannot be read is kept as the raw field with style 0. A successful read
            // may also yield no cell, which removes the one at the target.
            std::optional<Cell> cell = made ? std::move(made).value() : Cell{Value::from(field), {}, 0};
            if (cell) numeric_from_html(*cell, field, clip_html::cell_at(html, r, c), ctx.wb);
            auto target = ctx.sheet_mut(sheet);
            if (!target) return EngineError(EngineError::Message{"no such sheet"});
            if (cell)
                (*target)->set_cell(at.row, at.col, std::move(*cell));
            else
                (*target)->remove_cell(at.row, at.col);
            ctx.changed.emplace_back(sheet, at);
        }
    }
    if (row_count > 0) {
        // The anchor itself counts, hence the minus one: row 5 with 3 rows ends at row 7. Zero
        // columns count as one.
        const CellRef last{clamped(anchor.row + row_count - 1, MAX_ROW),
                           clamped(anchor.col + std::max<std::uint64_t>(col_count, 1) - 1, MAX_COL)};
        ctx.sel = selection::Selection{anchor, anchor, {RangeRef{anchor, last}}};
    }
    return {};
}

}  // namespace orlith_engine::cmd::edit
