#pragma once

#include <charconv>
#include <string>

#include "orlith_xlsx/csv/read_csv.h"

namespace orlith_xlsx::testing {

// The sheet's cells row-major as `A1="text"`, `B1=0.12[0%]`.
inline std::string show_cells(const orlith_model::workbook::Workbook& book, std::size_t sheet) {
    std::string out;
    for (const auto& entry : book.sheet(sheet)->cells.iter()) {
        if (!out.empty()) out += " ";
        out += entry.pos.a1() + "=";
        const auto& value = entry.cell.value;
        if (value.is_text()) {
            out += "\"" + std::string(value.as_text().view()) + "\"";
        } else if (value.is_number()) {
            char buf[32];
            out.append(buf, std::to_chars(buf, buf + sizeof buf, value.as_number()).ptr);
        } else if (value.is_bool()) {
            out += value.as_bool() ? "TRUE" : "FALSE";
        } else if (value.is_error()) {
            out += value.as_error().literal();
        } else {
            out += "?";
        }
        if (entry.cell.style != 0) out += "[" + std::string(book.styles.get(entry.cell.style).num_fmt.code()) + "]";
    }
    return out;
}

// The first sheet's cells, or the error's display text.
inline std::string show_cells(const orlith_core::Result<csv::Csv, IoError>& read) {
    if (!read) return read.error().display();
    return show_cells(read->workbook, 0);
}

}  // namespace orlith_xlsx::testing
