#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "orlith_model/sheet/geometry.h"

namespace orlith_engine::paper {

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

    // Plane position of a column's left edge and a row's top edge; lines past
    // the covered ones continue on the last page.
    double col_x(std::uint32_t col) const noexcept;
    double row_y(std::uint32_t row) const noexcept;
    // The line under a plane position; points off the pages clamp to the nearest page.
    std::uint32_t col_at(double x) const noexcept;
    std::uint32_t row_at(double y) const noexcept;
};

}  // namespace orlith_engine::paper
