#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "orlith_model/sheet/geometry.h"

namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_pages {

// The page layout view's plane: pages side by side, each showing one row band
// and one column band of cells inside its margins. Lengths are view units.
struct PageGrid {
    using Band = std::pair<std::uint32_t, std::uint32_t>;  // first and last line, inclusive

    std::vector<Band> row_bands;
    std::vector<Band> col_bands;
    orlith_model::sheet::LineIndex row_index;
    orlith_model::sheet::LineIndex col_index;
    std::pair<double, double> paper{0, 0};  // width, height
    std::pair<double, double> margins_lr{0, 0};
    std::pair<double, double> margins_tb{0, 0};
    std::pair<double, double> hf_margins{0, 0};
    double gap = 0;
    std::pair<float, float> paper_points{0, 0};
    std::pair<std::size_t, std::size_t> print_row_bands{0, 0};
    std::pair<std::size_t, std::size_t> print_col_bands{0, 0};
    float scale = 1;  // the print scale fraction, unclamped
    bool rows_to_end = false;
    bool cols_to_end = false;

    // The sheet laid out as it prints, cut from A1 to at least the needed row
    // and column; none when `sheet` is not a sheet of the workbook.
    static std::optional<PageGrid> build(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                                         std::uint32_t need_row, std::uint32_t need_col);

    // Plane position of a column's left edge and a row's top edge; lines past
    // the covered ones continue on the last page.
    double col_x(std::uint32_t col) const noexcept;
    double row_y(std::uint32_t row) const noexcept;
    // The line under a plane position; points off the pages clamp to the nearest page.
    std::uint32_t col_at(double x) const noexcept;
    std::uint32_t row_at(double y) const noexcept;
    // Whether a plane point lies on the cells of a page, not in its margins,
    // between pages or past the band's last line.
    bool on_cells(double x, double y) const noexcept;
};

}  // namespace orlith_pages
