/*
 * Gives the page code in orlith_pages its view of cells by forwarding the CellSource calls to the
 * engine's display, table style and conditional format code. One shared object serves the whole
 * program.
 */
#include "orlith_engine/shown_cells.h"

#include <memory>

#include "orlith_engine/cf/cf_cache.h"
#include "orlith_engine/display.h"
#include "orlith_engine/tables/table_style.h"
#include "orlith_pages/cell_source.h"

namespace orlith_engine {

namespace {

class ShownCells final : public orlith_pages::CellSource {
public:
    std::string cell_text(const orlith_model::workbook::Workbook& book, const orlith_model::sheet::Sheet& sheet,
                          std::uint32_t row, std::uint32_t col) const override {
        // The display:: prefix is needed: a bare cell_text would find this member and call itself.
        return display::cell_text(book, sheet, row, col);
    }
    orlith_numfmt::NumberFormat number_format(std::string_view code) const override { return display::parsed(code); }
    orlith_model::style::Style table_cell_style(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                                                const orlith_model::features::Table& table, std::uint32_t row,
                                                std::uint32_t col) const override {
        return tables::table_cell_style(book, sheet, table, row, col);
    }
    // Each call hands the caller a new cache of its own, so ShownCells itself holds no state.
    std::unique_ptr<orlith_pages::CondLooks> cond_looks() const override { return std::make_unique<cf::CfCache>(); }
};

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold on to the
// reference.
const orlith_pages::CellSource& shown_cells() {
    static const ShownCells cells;
    return cells;
}

}  // namespace orlith_engine
