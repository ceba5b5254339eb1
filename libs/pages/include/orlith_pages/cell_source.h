#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "orlith_model/style/style.h"
#include "orlith_numfmt/number_format.h"

namespace orlith_model::workbook {
class Workbook;
}
namespace orlith_model::sheet {
class Sheet;
}
namespace orlith_model::features {
struct Table;
}

namespace orlith_pages {

class CondLooks;

// How cells read and look on screen: display texts, the shared number-format
// cache, table styles and conditional formats are worked out in the layers
// above, which implement this so a printed cell shows as the grid shows it.
class CellSource {
public:
    virtual ~CellSource() = default;

    // The text the grid shows in the cell.
    virtual std::string cell_text(const orlith_model::workbook::Workbook& book, const orlith_model::sheet::Sheet& sheet,
                                  std::uint32_t row, std::uint32_t col) const = 0;
    // The parsed format of a code.
    virtual orlith_numfmt::NumberFormat number_format(std::string_view code) const = 0;
    // The style of a cell inside a table, the table's look laid over the cell's own.
    virtual orlith_model::style::Style table_cell_style(const orlith_model::workbook::Workbook& book,
                                                        std::size_t sheet, const orlith_model::features::Table& table,
                                                        std::uint32_t row, std::uint32_t col) const = 0;
    // Fresh conditional looks for one sheet.
    virtual std::unique_ptr<CondLooks> cond_looks() const = 0;
};

}  // namespace orlith_pages
