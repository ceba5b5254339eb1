#pragma once

// Workbooks for the data commands' tests: cells by A1 text, and the hidden
// rows of a sheet as one text.

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_engine/session.h"
#include "sheet_fixture.h"
#include "structure_fixture.h"

namespace orlith_engine::testing {

// Texts, or numbers when the text reads as one ("10", "2.5").
inline Value typed(std::string_view text) {
    if (text.empty()) return Value{};
    char* end = nullptr;
    const std::string copy(text);
    const double n = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() + copy.size()) return Value::number(n);
    return Value::from(text);
}

// One column of cells from `top` down; an empty text leaves the cell empty.
inline void column(orlith_model::sheet::Sheet& sheet, std::string_view top, const std::vector<std::string>& cells) {
    const CellRef at = cell(top);
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (!cells[i].empty()) sheet.set_value(at.row + static_cast<std::uint32_t>(i), at.col, typed(cells[i]));
}

// "3,5" for hidden rows 3 and 5 (one-based).
inline std::string hidden_rows(const orlith_model::sheet::Sheet& sheet) {
    std::string out;
    for (const auto& [row, info] : *sheet.rows)
        if (info.hidden) out += (out.empty() ? "" : ",") + std::to_string(row + 1);
    return out;
}

inline Session session_at(orlith_model::workbook::Workbook book, std::string_view active) {
    Session session = session_with(std::move(book));
    session.active_doc()->sel = selection::Selection::at(cell(active));
    return session;
}

}  // namespace orlith_engine::testing
