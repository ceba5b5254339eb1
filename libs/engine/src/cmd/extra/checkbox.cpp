#include "orlith_engine/cmd/extra.h"

namespace orlith_engine::cmd::extra {

bool is_checkbox_cell(const orlith_model::workbook::Workbook& book, std::size_t sheet, std::uint32_t row,
                      std::uint32_t col) {
    const orlith_model::sheet::Sheet* shown = book.sheet(sheet);
    return shown != nullptr && book.styles.get(shown->style_id(row, col)).num_fmt.code() == CHECKBOX_FORMAT;
}

}  // namespace orlith_engine::cmd::extra
