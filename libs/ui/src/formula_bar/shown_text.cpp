/*
 * Chooses the text the formula bar shows for a cell, trying in order a cell picture, the cell's
 * own content and the formula of a spill covering it. Formula text passes through
 * formula_locale::display for the wanted locale, and a hidden formula gives an empty string.
 */
#include "orlith_ui/formula_bar/shown_text.h"

#include "orlith_engine/display.h"
#include "orlith_ui/formula_locale/display.h"

namespace orlith_ui::formula_bar {

std::string shown_text(const orlith_model::workbook::Workbook& workbook, std::size_t sheet_index,
                       orlith_core::addr::CellRef cell, orlith_formula::input::FormulaLocale locale) {
    const auto* sheet = workbook.sheet(sheet_index);
    if (sheet == nullptr) return {};
    // A merged cell stands for the start of its merge; this comes first so that the later lookups
    // use that cell.
    if (const auto merge = sheet->merge_at(cell.row, cell.col)) cell = merge->start;
    const auto& pictures = *sheet->cell_pictures;
    if (const auto picture = pictures.find(cell); picture != pictures.end())
        return picture->second->alt.empty() ? "Picture in cell" : "Picture: " + picture->second->alt;

    const auto* stored = sheet->cells.get(cell.row, cell.col);
    if (stored == nullptr || !stored->has_content()) {
        const auto* spill = sheet->spill_ranges->covering(cell.row, cell.col);
        if (spill == nullptr) return {};
        // A spilled cell has no content itself, so the formula is read from the spill's anchor,
        // while the hidden test is made on the cell shown.
        const auto* anchor = sheet->cells.get(spill->range.start.row, spill->range.start.col);
        if (anchor == nullptr || !anchor->formula ||
            orlith_engine::display::formula_hidden(workbook, *sheet, cell.row, cell.col))
            return {};
        return formula_locale::display("=" + anchor->formula.text(), locale, &workbook, sheet_index);
    }
    if (!stored->formula) return orlith_engine::display::edit_text(workbook, *sheet, cell.row, cell.col);
    if (orlith_engine::display::formula_hidden(workbook, *sheet, cell.row, cell.col)) return {};
    std::string text = formula_locale::display(stored->input_text(), locale, &workbook, sheet_index);
    // Array formulas appear in braces, as in {=SUM(A1:A3)}.
    return stored->formula.array() ? "{" + text + "}" : text;
}

}  // namespace orlith_ui::formula_bar
