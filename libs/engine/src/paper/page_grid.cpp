/*
 * Converts between sheet lines and drawing positions when the sheet is shown as separate pages.
 * Pages lie one after another with a gap before each one, and a band names the first and last line
 * on a page. Columns and rows share the same two functions, fed with their own bands, index, paper
 * side and leading margin.
 */
#include "orlith_engine/paper/page_grid.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"

namespace orlith_engine::paper {

namespace {

using orlith_model::sheet::LineIndex;

double position(const std::vector<PageGrid::Band>& bands, const LineIndex& index, std::uint32_t line, double gap,
                double paper, double margin) noexcept {
    std::size_t k = 0;
    std::uint32_t first = 0;
    if (!bands.empty()) {
        auto band = std::ranges::find_if(bands, [&](const PageGrid::Band& b) { return b.second >= line; });
        // A line past the last band is measured on from the last page's first line.
        k = band == bands.end() ? bands.size() - 1 : static_cast<std::size_t>(band - bands.begin());
        first = bands[k].first;
    }
    return gap + static_cast<double>(k) * (paper + gap) + margin + (index.start_of(line) - index.start_of(first));
}

std::uint32_t line_under(const std::vector<PageGrid::Band>& bands, const LineIndex& index, double at, double gap,
                         double paper, double margin) noexcept {
    if (bands.empty()) return 0;
    // Half a gap is taken off so that the space between pages is split in the middle: with gap 20
    // and paper 100, 129 gives page 0 and 130 gives page 1.
    double page = std::floor((at - gap / 2) / (paper + gap));
    auto k = std::min(orlith_core::num::saturating_cast<std::size_t>(page), bands.size() - 1);
    const auto& [first, last] = bands[k];
    double offset = at - (gap + static_cast<double>(k) * (paper + gap)) - margin;
    if (!(offset > 0)) return first;
    return std::max(first, std::min(index.line_at(index.start_of(first) + offset), last));
}

}  // namespace

double PageGrid::col_x(std::uint32_t col) const noexcept {
    return position(col_bands, col_index, col, gap, paper.first, margins_lr.first);
}

double PageGrid::row_y(std::uint32_t row) const noexcept {
    return position(row_bands, row_index, row, gap, paper.second, margins_tb.first);
}

std::uint32_t PageGrid::col_at(double x) const noexcept {
    return line_under(col_bands, col_index, x, gap, paper.first, margins_lr.first);
}

std::uint32_t PageGrid::row_at(double y) const noexcept {
    return line_under(row_bands, row_index, y, gap, paper.second, margins_tb.first);
}

}  // namespace orlith_engine::paper
