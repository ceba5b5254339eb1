/*
 * Adds the active cell to the accessibility tree as a selected table cell, and hands it
 * accessibility focus while the grid holds the keyboard.
 */
#include "orlith_ui/grid/active_cell_node.h"

#include <string>

#include "orlith_engine/display.h"
#include "orlith_ui/a11y/report.h"
#include "orlith_ui/editor/focus_ids.h"
#include "orlith_ui/sheet_app.h"

namespace orlith_ui::grid {

void report_active_cell(const SheetApp& app, gui::Context& ctx, const Geo& geo,
                        const orlith_model::sheet::Sheet& sheet) {
    if (!ctx.a11y) return;
    const auto* doc = app.session.active_doc();
    if (doc == nullptr) return;
    const orlith_core::addr::CellRef cell = doc->sel.active;
    const auto& book = *doc->wb;
    const std::string reference = cell.a1();
    std::string shown = orlith_engine::display::cell_text(book, sheet, cell.row, cell.col);
    std::string formula;
    if (const auto* stored = sheet.cells.get(cell.row, cell.col);
        stored != nullptr && stored->formula &&
        !orlith_engine::display::formula_hidden(book, sheet, cell.row, cell.col))
        formula = stored->input_text();
    // An empty focus counts as the grid's own, while an open dialog takes the keyboard whatever
    // the focus says.
    const bool keyboard = !app.dialog && (ctx.focus.empty() || ctx.has_focus(editor::GRID_FOCUS));
    // .name is built before .text moves shown away, since braced initialisers run in order. An
    // empty cell B3 is named "B3", one that shows 42 "B3, 42".
    const a11y::NodeId id = ctx.a11y->tree.add(
        {.role = a11y::Role::TableCell,
         .states = a11y::Focusable | a11y::Selectable | a11y::Selected | (keyboard ? a11y::Focused : 0u),
         .name = shown.empty() ? reference : reference + ", " + shown,
         .description = std::move(formula),
         .text = std::move(shown),
         .bounds = a11y::bounds(ctx, geo.cell_rect(sheet, cell.row, cell.col))},
        reference);
    if (keyboard) a11y::focus(ctx, id);
}

}  // namespace orlith_ui::grid
