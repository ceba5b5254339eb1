/*
 * Refits the heights of rows that hold cells after an import, while keeping an imported height
 * that the refit would shrink noticeably or drop. The first overload supplies the usual refit, and
 * the second accepts another.
 */
#include "orlith_engine/io/fit_rows.h"

#include <optional>
#include <vector>

#include "orlith_engine/cmd/row_height.h"

namespace orlith_engine::io {
namespace {

using orlith_model::workbook::Workbook;

// From 20, a refit to 19.6 stands, while one to 19 is undone. Growth is never undone.
constexpr float SHRINK_TOLERANCE = 0.5f;

// The rows holding stored cells, ascending: the store keeps its bands and their rows in order.
std::vector<std::uint32_t> rows_with_cells(const orlith_model::sheet::Sheet& sheet) {
    std::vector<std::uint32_t> rows;
    for (const auto& slot : sheet.cells.bands()) {
        for (const auto& row : slot.band->rows) {
            if (!row.empty()) rows.push_back(orlith_model::store::sheet_row(slot.key, row.place()));
        }
    }
    return rows;
}

// A row without a record and a record without a size both give nullopt.
std::optional<float> row_size(const Workbook& wb, std::size_t index, std::uint32_t row) {
    const auto& rows = *wb.sheet(index)->rows;
    const auto rec = rows.find(row);
    return rec == rows.end() ? std::nullopt : rec->second.size;
}

}  // namespace

void fit_imported_rows(Workbook& wb) {
    fit_imported_rows(wb, [](Workbook& book, std::size_t sheet, std::uint32_t row) {
        cmd::auto_row_height(book, sheet, row);
    });
}

void fit_imported_rows(Workbook& wb, const RowRefit& refit) {
    for (std::size_t index = 0; index < wb.sheets.size(); ++index) {
        // The row numbers are collected beforehand, so refit may change the sheet during the loop.
        for (const std::uint32_t row : rows_with_cells(*wb.sheet(index))) {
            const std::optional<float> before = row_size(wb, index, row);
            refit(wb, index, row);
            // No imported height to protect, so the refit's result stands.
            if (!before) continue;
            const std::optional<float> after = row_size(wb, index, row);
            if (!after || *before - *after > SHRINK_TOLERANCE) wb.sheet_mut(index)->rows.make_mut()[row].size = before;
        }
    }
}

}  // namespace orlith_engine::io
