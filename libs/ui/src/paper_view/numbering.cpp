/*
 * Page arithmetic shared by the painter and the editor of headers and footers: which pages hold
 * data, what number a page has, which text applies to it and which section a position falls in.
 */
#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_ui/paper_view/hf_edit.h"

namespace orlith_ui::paper_view {

DataPages DataPages::of(const orlith_pages::PageGrid& grid) noexcept {
    const auto [top, bottom] = grid.print_row_bands;
    const auto [left, right] = grid.print_col_bands;
    // Bands are inclusive, so the counts are at least 1, even when an end precedes its start.
    return {top, std::max(bottom, top) - top + 1, left, std::max(right, left) - left + 1};
}

std::size_t page_number(std::size_t row, std::size_t col, const DataPages& data) noexcept {
    if (!data.holds(row, col)) return 1;
    // Numbers run down each column of pages first: with 3 rows, row 1 of column 1 gets 1 + 1 * 3 +
    // 1 = 5.
    return (row - data.first_row) + (col - data.first_col) * data.rows + 1;
}

std::uint32_t page_kind(std::size_t number, bool different_first, bool different_odd_even) noexcept {
    // The first-page test comes first, so page 1 never reaches the even test.
    if (different_first && number == 1) return 2;
    if (different_odd_even && number % 2 == 0) return 1;
    return 0;
}

const std::string& band_text(const orlith_model::features::PrintSettings& print, std::uint32_t kind, bool footer) {
    switch (kind) {
        case 1: return footer ? print.even_footer : print.even_header;
        case 2: return footer ? print.first_footer : print.first_header;
        default: return footer ? print.footer : print.header;
    }
}

std::uint32_t section_at(double x, const Axis& across, std::size_t col) noexcept {
    const double width = std::max(across.paper - across.margin_before - across.margin_after, 3.0);
    const double at = std::floor((x - across.page_start(col) - across.margin_before) / (width / 3));
    // Positions in the side margins go to the nearest section.
    return std::min(orlith_core::num::saturating_cast<std::uint32_t>(std::max(at, 0.0)), 2u);
}

}  // namespace orlith_ui::paper_view
