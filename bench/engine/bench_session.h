#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "orlith_engine/session.h"
#include "orlith_model/sheet/workbook.h"

// What the engine benchmarks set up alike: a session over a built workbook, and
// formula cells put straight into a sheet.
namespace orlith_bench {

// A session whose one document, "Book1", is `book`.
inline orlith_engine::Session session_of(orlith_model::workbook::Workbook book) {
    orlith_engine::Session session;
    session.docs.push_back(orlith_engine::DocState::make(std::move(book), std::nullopt, "Book1"));
    return session;
}

// A formula cell, not yet calculated.
inline void put_formula(orlith_model::sheet::Sheet& sheet, std::uint32_t row, std::uint32_t col,
                        const std::string& text) {
    using namespace orlith_model::cell;
    sheet.set_cell(row, col, Cell{{}, FormulaRef(Formula::make(text)), 0});
}

}  // namespace orlith_bench
