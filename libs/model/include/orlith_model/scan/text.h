#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include <orlith_core/addr.h>
#include <orlith_model/scan/cell_callbacks.h>
#include <orlith_model/sheet/sheet.h>
#include <orlith_model/sheet/workbook.h>

// The texts find and replace test, gathered from one sheet in one pass.
namespace orlith_model::scan {

using orlith_core::addr::CellRef;

// A stored cell and the text a search tested or a replacement starts from.
struct TextEntry {
    CellRef pos;
    std::string text;

    friend bool operator==(const TextEntry&, const TextEntry&) = default;
};

struct FindQuery {
    std::string_view what;
    bool look_in_values = false;  // else look in formulas
    bool match_case = false;
    bool whole_cell = false;
};

// The display helpers of the layer above.
struct CellDisplay {
    // Whether the cell's formula is hidden from view on its protected sheet.
    CellTest formula_hidden;
    // The text the grid shows: the formula when the sheet shows formulas, else the formatted value.
    CellText cell_text;
};

// The stored cells of a sheet whose searched text matches the query, with that
// text: a visible formula's input text when looking in formulas, else the text
// the grid shows. Nothing for a sheet index past the last sheet.
std::vector<TextEntry> find_cells(const workbook::Workbook& book, std::size_t sheet, const FindQuery& query,
                                  const CellDisplay& display);

// Every stored cell of a sheet with its input text; empty where the cell
// shows an in-cell picture.
std::vector<TextEntry> input_texts(const sheet::Sheet& sheet);

}  // namespace orlith_model::scan
