#include "orlith_xlsx/passthrough/data_tables.h"

namespace orlith_xlsx::passthrough {

using orlith_model::preserved::DataTableCell;

std::optional<std::vector<DataTableCell>> data_table_frame(const orlith_model::sheet::Sheet& sheet,
                                                          const orlith_core::addr::RangeRef& range) {
    const std::uint32_t top = range.start.row > 0 ? range.start.row - 1 : 0;
    const std::uint32_t left = range.start.col > 0 ? range.start.col - 1 : 0;
    const std::uint64_t cells = (std::uint64_t(range.end.row) - top + 1) * (std::uint64_t(range.end.col) - left + 1);
    if (cells > MAX_DATA_TABLE_FRAME) return std::nullopt;
    std::vector<DataTableCell> frame;
    frame.reserve(cells);
    for (std::uint32_t row = top; row <= range.end.row; ++row) {
        for (std::uint32_t col = left; col <= range.end.col; ++col) {
            const auto* cell = sheet.cells.get(row, col);
            if (cell == nullptr)
                frame.emplace_back();
            else if (cell->formula)
                frame.push_back({cell->formula.text(), {}});
            else
                frame.push_back({{}, cell->value});
        }
    }
    return frame;
}

std::map<orlith_core::addr::CellRef, const std::string*> unchanged_data_tables(const orlith_model::sheet::Sheet& sheet) {
    std::map<orlith_core::addr::CellRef, const std::string*> out;
    if (!sheet.preserved) return out;
    for (const auto& table : sheet.preserved->data_tables) {
        if (data_table_frame(sheet, table.range) == table.frame) out.emplace(table.range.start, &table.element);
    }
    return out;
}

}  // namespace orlith_xlsx::passthrough
