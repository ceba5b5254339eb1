/*
 * Gives the text to edit for a cell: a formula's input text spelled for the locale, or else the
 * engine's own edit text.
 */
#include "orlith_ui/formula_locale/cell_edit_text.h"

#include "orlith_engine/display.h"
#include "orlith_ui/formula_locale/display.h"

namespace orlith_ui::formula_locale {

std::string cell_edit_text(const orlith_model::workbook::Workbook& workbook, std::size_t sheet, std::uint32_t row,
                           std::uint32_t col, orlith_formula::input::FormulaLocale locale) {
    // The index must name an existing sheet, because the pointer is dereferenced directly.
    const auto& shown = *workbook.sheet(sheet);
    const auto* stored = shown.cells.get(row, col);
    if (stored != nullptr && stored->formula) return display(stored->input_text(), locale, &workbook, sheet);
    return orlith_engine::display::edit_text(workbook, shown, row, col);
}

}  // namespace orlith_ui::formula_locale
