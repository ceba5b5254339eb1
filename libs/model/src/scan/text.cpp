/*
 * Collects cell texts from a sheet, either those matching a search or the input text of every
 * stored cell. `find_cells` asks the `CellDisplay` callbacks for displayed text and hidden
 * formulas.
 */
#include "orlith_model/scan/text.h"

#include <orlith_core/text_match.h>

namespace orlith_model::scan {

std::vector<TextEntry> find_cells(const workbook::Workbook& book, std::size_t sheet, const FindQuery& query,
                                  const CellDisplay& display) {
    std::vector<TextEntry> out;
    const sheet::Sheet* searched = book.sheet(sheet);
    if (!searched) return out;
    for (auto [pos, cell] : searched->cells.iter()) {
        // Hidden formulas are searched by their displayed text, so a search cannot reveal them.
        const bool by_formula =
            !query.look_in_values && cell.formula && !display.formula_hidden(book, sheet, pos.row, pos.col);
        std::string text = by_formula ? cell.input_text() : display.cell_text(book, sheet, pos.row, pos.col);
        if (orlith_core::text::matches(text, query.what, query.match_case, query.whole_cell)) {
            out.push_back(TextEntry{pos, std::move(text)});
        }
    }
    return out;
}

std::vector<TextEntry> input_texts(const sheet::Sheet& sheet) {
    std::vector<TextEntry> out;
    const sheet::PictureMap& pictures = *sheet.cell_pictures;
    for (auto [pos, cell] : sheet.cells.iter()) {
        // A picture cell keeps its entry but with empty text, so the list still has one entry per
        // stored cell.
        out.push_back(TextEntry{pos, pictures.contains(pos) ? std::string() : cell.input_text()});
    }
    return out;
}

}  // namespace orlith_model::scan
