/*
 * Lays the pages of a sheet out on one plane, as rows and columns of paper separated by gaps, and
 * converts between cell lines and plane positions. build() splits the sheet into row and column
 * bands, one band per page along an axis, and expresses paper, margins and gap in view units.
 * col_x and row_y go from line to position, col_at and row_at go back, and both directions share
 * page_start so that they agree. on_cells tells whether a point falls on a page's cells rather
 * than on a margin or gap.
 */
#include "orlith_pages/page_grid.h"

#include <algorithm>
#include <cmath>

#include "orlith_core/num.h"
#include "orlith_core/search.h"
#include "orlith_pages/layout.h"
#include "orlith_model/sheet/workbook.h"

namespace orlith_pages {

namespace {

using orlith_model::sheet::LineIndex;
using Band = PageGrid::Band;

// The view cuts every line of the sheet if asked to.
constexpr std::size_t BAND_LIMIT = 1048576;

// The band holding a line; lines past the last band stay on it.
std::size_t band_of(const std::vector<Band>& bands, std::uint32_t line) noexcept {
    const std::size_t k = orlith_core::search::partition_point(bands, [line](const Band& b) { return b.second < line; });
    return std::min(k, bands.size() - 1);
}

double page_start(std::size_t page, double gap, double paper) noexcept {
    return gap + static_cast<double>(page) * (paper + gap);
}

// The page under a plane position, switching in the middle of the gap; `pages` > 0.
std::size_t page_at(double at, double gap, double paper, std::size_t pages) noexcept {
    // With gap 14 and paper 800 the pages repeat every 814, and 821, the middle of the gap after
    // the first page, gives (821 - 7) / 814 = 1. Near 0 the result is -1, which a plain cast to an
    // unsigned type must not be given.
    const double page = std::floor((at - gap / 2) / (paper + gap));
    return std::min(orlith_core::num::saturating_cast<std::size_t>(page), pages - 1);
}

double position(const std::vector<Band>& bands, const LineIndex& index, std::uint32_t line, double gap, double paper,
                double margin) noexcept {
    std::size_t k = 0;
    std::uint32_t first = 0;
    if (!bands.empty()) {
        k = band_of(bands, line);
        first = bands[k].first;
    }
    return page_start(k, gap, paper) + margin + (index.start_of(line) - index.start_of(first));
}

std::uint32_t line_under(const std::vector<Band>& bands, const LineIndex& index, double at, double gap, double paper,
                         double margin) noexcept {
    if (bands.empty()) return 0;
    const std::size_t k = page_at(at, gap, paper, bands.size());
    const auto& [first, last] = bands[k];
    const double offset = at - page_start(k, gap, paper) - margin;
    // Positions before the cells, in the leading margin or gap, give the band's first line, and
    // those beyond the cells give its last.
    if (!(offset > 0)) return first;
    return std::max(first, std::min(index.line_at(index.start_of(first) + offset), last));
}

// The far edge of a page's cells along one axis: the band's lines, but never
// past the margin.
double cells_end(const Band& band, const LineIndex& index, double start, double paper, double margin_before,
                 double margin_after) noexcept {
    const double lines = index.start_of(band.second + 1) - index.start_of(band.first);
    // The floor of 1.0 leaves some extent even when the margins use up the paper.
    return start + std::min(lines, std::max(paper - margin_before - margin_after, 1.0));
}

// The bands that hold the printed lines first..last.
std::pair<std::size_t, std::size_t> printed_bands(const std::vector<Band>& bands, std::uint32_t first,
                                                  std::uint32_t last) {
    auto from = std::ranges::lower_bound(bands, first, {}, &Band::second);
    const std::size_t lo = from == bands.end() ? 0 : static_cast<std::size_t>(from - bands.begin());
    auto past = std::ranges::upper_bound(bands, last, {}, &Band::first);
    const std::size_t hi = past == bands.begin() ? lo : static_cast<std::size_t>(past - bands.begin()) - 1;
    return {lo, std::max(lo, hi)};
}

}  // namespace

std::optional<PageGrid> PageGrid::build(const orlith_model::workbook::Workbook& book, std::size_t sheet_index,
                                        std::uint32_t need_row, std::uint32_t need_col) {
    using orlith_core::addr::MAX_COL;
    using orlith_core::addr::MAX_ROW;
    auto layout = layout_sheet(book, sheet_index, {}, std::nullopt);
    if (!layout) return std::nullopt;
    const orlith_model::sheet::Sheet& sheet = *book.sheet(sheet_index);
    // Copied before the range is widened, because the print bands below are found from the
    // original range.
    const auto printed = layout->range;
    // The view shows every page from A1, printed or not.
    layout->range = {0, 0, std::min(std::max(need_row, printed[2]), MAX_ROW),
                     std::min(std::max(need_col, printed[3]), MAX_COL)};
    auto [rows, cols] = split_bands(*layout, sheet, BAND_LIMIT);

    const float s = std::isfinite(layout->scale) ? std::clamp(layout->scale, 0.1f, 4.0f) : 1.0f;
    // At scale 0.5 a unit is 0.375 points, so paper 600 points wide becomes 1600 units. Cells keep
    // their size in the view and the paper grows instead.
    const double unit = 0.75 * double{s};  // points per view unit
    const auto [left, right, top, bottom] = layout->page_margins;
    const auto [width, height] = layout->page_size;
    const auto print_rows = printed_bands(rows, printed[0], printed[2]);
    const auto print_cols = printed_bands(cols, printed[1], printed[3]);
    // Read before the bands are moved into the result below, which leaves these vectors empty.
    const bool rows_to_end = !rows.empty() && rows.back().second == MAX_ROW;
    const bool cols_to_end = !cols.empty() && cols.back().second == MAX_COL;
    return PageGrid{
        .row_bands = std::move(rows),
        .col_bands = std::move(cols),
        .row_index = LineIndex(*sheet.rows, orlith_model::sheet::ROW_COUNT, sheet.default_row_height),
        .col_index = LineIndex(*sheet.cols, orlith_model::sheet::COL_COUNT, sheet.default_col_width),
        .paper = {width / unit, height / unit},
        .margins_lr = {left / unit, right / unit},
        .margins_tb = {top / unit, bottom / unit},
        .hf_margins = {layout->hf_margins.first / unit, layout->hf_margins.second / unit},
        .gap = 14 / double{s},
        .paper_points = layout->page_size,
        .print_row_bands = print_rows,
        .print_col_bands = print_cols,
        .scale = layout->scale,
        .rows_to_end = rows_to_end,
        .cols_to_end = cols_to_end,
    };
}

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

bool PageGrid::on_cells(double x, double y) const noexcept {
    if (col_bands.empty() || row_bands.empty()) return false;
    const std::size_t k = page_at(x, gap, paper.first, col_bands.size());
    const std::size_t m = page_at(y, gap, paper.second, row_bands.size());
    const double page_left = page_start(k, gap, paper.first);
    const double page_top = page_start(m, gap, paper.second);
    // page_at names a page for points in a gap too, so the paper's own box is checked first.
    if (!(x >= page_left && x < page_left + paper.first && y >= page_top && y < page_top + paper.second)) return false;
    const double cells_left = page_left + margins_lr.first;
    const double cells_top = page_top + margins_tb.first;
    const double cells_right = cells_end(col_bands[k], col_index, cells_left, paper.first, margins_lr.first,
                                         margins_lr.second);
    const double cells_bottom = cells_end(row_bands[m], row_index, cells_top, paper.second, margins_tb.first,
                                          margins_tb.second);
    return x >= cells_left && x < cells_right && y >= cells_top && y < cells_bottom;
}

}  // namespace orlith_pages
