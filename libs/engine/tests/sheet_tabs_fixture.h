#pragma once

// Formulas and sheet names of a small workbook, for the sheet tab commands' tests.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_engine/session.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace orlith_engine::testing {

inline void set_formula(orlith_model::workbook::Workbook& book, std::size_t sheet, std::string_view a1,
                        std::string_view text) {
    const auto at = cell(a1);
    book.sheet_mut(sheet)->set_cell(
        at.row, at.col,
        orlith_model::cell::Cell{{}, orlith_model::cell::FormulaRef(orlith_model::cell::Formula::make(text)), 0});
}

// The stored formula text (without "="), empty when the cell has none.
inline std::string formula_at(const Session& session, std::size_t sheet, std::string_view a1) {
    const auto at = cell(a1);
    const auto* found = sheet_at(session, sheet).cells.get(at.row, at.col);
    return found && found->formula ? found->formula.text() : "";
}

inline std::vector<std::string> names_of(const Session& session) {
    std::vector<std::string> out;
    for (const auto& sheet : session.active_doc()->wb->sheets) out.push_back(sheet->name);
    return out;
}

}  // namespace orlith_engine::testing
