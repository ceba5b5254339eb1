/*
 * Cuts a sheet's printed range into bands of rows and bands of columns that each fit one page.
 * split_bands describes either direction as an Axis, with the paper length converted to sheet
 * pixels, and cut fills pages line by line until the next line would not fit or a manual break
 * comes. Repeated titles take room on the pages that start after them, so the budget is worked out
 * anew for each band.
 */
#include <algorithm>
#include <vector>

#include "line_sizes.h"
#include "orlith_pages/layout.h"
#include "orlith_model/sheet/sheet.h"

namespace orlith_pages {

namespace {

using orlith_model::features::LineMap;

// One direction of a sheet as the cutter sees it.
struct Axis {
    // This and breaks are references, so the sheet and the break lists must outlive the Axis.
    const LineMap& lines;
    double default_size;
    std::uint32_t first;
    std::uint32_t last;
    const std::vector<std::uint32_t>& breaks;  // empty when breaks are off
    std::optional<Band> titles;
    double available;  // sheet pixels of paper for the lines of one page
};

// sums[i]: the size of the first i title lines.
std::vector<double> title_sums(const Axis& axis) {
    // Begins with 0 for no titles, so title lines of 20 and 30 give 0, 20, 50.
    std::vector<double> sums{0.0};
    if (!axis.titles) return sums;
    LineSizes sizes(axis.lines, axis.titles->first, axis.default_size);
    // The 64-bit counter lets the loop end even if the last title line is the largest 32-bit
    // number.
    for (std::uint64_t line = axis.titles->first; line <= axis.titles->second; ++line)
        sums.push_back(sums.back() + sizes.at(static_cast<std::uint32_t>(line)));
    return sums;
}

// Bands come in order and join without gaps. An empty range or a limit of 0 gives none, and on
// reaching the limit the remaining lines are left out.
std::vector<Band> cut(const Axis& axis, std::size_t limit) {
    std::vector<Band> bands;
    if (limit == 0 || axis.first > axis.last) return bands;
    std::vector<std::uint32_t> breaks = axis.breaks;
    // binary_search below needs sorted breaks, and the copy leaves the layout's own list
    // untouched.
    std::ranges::sort(breaks);
    const std::vector<double> titles = title_sums(axis);
    // A page starting after the first title line repeats the titles above it.
    auto budget = [&](std::uint32_t start) {
        double reserve = 0;
        if (axis.titles && axis.titles->first < start) {
            std::size_t repeated = std::min(axis.titles->second, start - 1) - axis.titles->first + std::size_t{1};
            reserve = titles[std::min(repeated, titles.size() - 1)];
        }
        // Titles larger than the paper still leave one pixel, so the room stays positive.
        return std::max(axis.available - reserve, 1.0);
    };
    LineSizes sizes(axis.lines, axis.first, axis.default_size);
    std::uint32_t start = axis.first;
    double sum = 0;
    double room = budget(start);
    for (std::uint32_t line = axis.first;; ++line) {
        const double size = sizes.at(line);
        // The tolerance keeps lines that fill the page exactly.
        if (line != start && (std::ranges::binary_search(breaks, line) || sum + size > room + 0.01)) {
            // A break at a line makes that line open the next band. A line too big for the page
            // still gets a band of its own, since the first line of a band is never tested. With
            // room for 100 and lines of 40, two lines go on each page.
            bands.emplace_back(start, line - 1);
            if (bands.size() >= limit) return bands;
            start = line;
            sum = 0;
            room = budget(start);
        }
        if (line == axis.last) {
            bands.emplace_back(start, line);
            return bands;
        }
        sum += size;
    }
}

}  // namespace

std::pair<std::vector<Band>, std::vector<Band>> split_bands(const SheetLayout& layout,
                                                            const orlith_model::sheet::Sheet& sheet,
                                                            std::size_t limit) {
    const auto& [left, right, top, bottom] = layout.page_margins;
    const auto [width, height] = layout.page_size;
    const double px = 0.75 * double{layout.scale};  // points per sheet pixel
    const bool breaks = layout.use_breaks;
    const std::vector<std::uint32_t> none;
    // Margins may not push the paper below 36 points. A height of 792 with margins of 54 leaves
    // 684 points, which is 912 sheet pixels at scale 1, less the column headings.
    const Axis rows{*sheet.rows,
                    sheet.default_row_height,
                    layout.range[0],
                    layout.range[2],
                    breaks ? layout.settings.row_breaks : none,
                    layout.repeat_rows,
                    std::max(double{height} - top - bottom, 36.0) / px - layout.heading_height};
    const Axis cols{*sheet.cols,
                    sheet.default_col_width,
                    layout.range[1],
                    layout.range[3],
                    breaks ? layout.settings.col_breaks : none,
                    layout.repeat_cols,
                    std::max(double{width} - left - right, 36.0) / px - layout.heading_width};
    // The limit applies to rows and columns separately, not to their product.
    return {cut(rows, limit), cut(cols, limit)};
}

}  // namespace orlith_pages
