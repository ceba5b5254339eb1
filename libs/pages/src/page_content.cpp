/*
 * Answers whether an area of a sheet holds something to print. The constructor gathers the ranges
 * that count whatever their cells hold, and prints() tests the area against them before turning to
 * styled rows and columns and then to stored cells. The gathered ranges are a copy taken once,
 * while row, column and cell data is read from the sheet during the call, so the sheet must
 * outlive the object and a changed sheet needs a new one.
 */
#include "page_content.h"

#include <map>

#include "orlith_model/sheet/geometry.h"
#include "orlith_model/sheet/sheet.h"
#include "print_range.h"

namespace orlith_pages {

namespace {

using orlith_core::addr::RangeRef;

// Ends are inclusive, so A1:B2 and B2:C3 meet in B2.
bool ranges_meet(const RangeRef& a, const RangeRef& b) {
    return a.start.row <= b.end.row && b.start.row <= a.end.row && a.start.col <= b.end.col &&
           b.start.col <= a.end.col;
}

bool styled_line_between(const orlith_model::features::LineMap& lines, std::uint32_t first, std::uint32_t last) {
    // lower_bound goes straight to the first stored line of the span, and an entry without a style
    // does not count.
    for (auto it = lines.lower_bound(first); it != lines.end() && it->first <= last; ++it)
        if (it->second.style) return true;
    return false;
}

}  // namespace

PageContent::PageContent(const orlith_model::sheet::Sheet& sheet) : sheet_(sheet) {
    for (const auto& [anchor, range] : *sheet.spill_ranges) marked_.push_back(range);
    for (const auto& table : sheet.tables) marked_.push_back(table.range);
    marked_.insert(marked_.end(), sheet.merges.begin(), sheet.merges.end());
    for (const auto& format : sheet.cond_formats)
        marked_.insert(marked_.end(), format.ranges.begin(), format.ranges.end());
    for (const auto& sparkline : sheet.sparklines) marked_.push_back(RangeRef{sparkline.cell, sparkline.cell});
    for (const auto& [cell, picture] : *sheet.cell_pictures) marked_.push_back(RangeRef{cell, cell});
    // The line indexes below serve only to turn anchors into ranges, so a sheet without floating
    // objects skips building them.
    if (sheet.charts.empty() && sheet.images.empty() && sheet.shapes.empty() && sheet.slicers.empty()) return;
    const orlith_model::sheet::LineIndex rows(*sheet.rows, orlith_model::sheet::ROW_COUNT, sheet.default_row_height);
    const orlith_model::sheet::LineIndex cols(*sheet.cols, orlith_model::sheet::COL_COUNT, sheet.default_col_width);
    for (const auto& chart : sheet.charts) marked_.push_back(covered(chart.anchor, rows, cols));
    for (const auto& image : sheet.images) marked_.push_back(covered(image.anchor, rows, cols));
    for (const auto& shape : sheet.shapes) marked_.push_back(covered(shape.anchor, rows, cols));
    for (const auto& slicer : sheet.slicers) marked_.push_back(covered(slicer.anchor, rows, cols));
}

bool PageContent::prints(const RangeRef& area) const {
    for (const RangeRef& range : marked_)
        if (ranges_meet(range, area)) return true;
    if (styled_line_between(*sheet_.rows, area.start.row, area.end.row)) return true;
    if (styled_line_between(*sheet_.cols, area.start.col, area.end.col)) return true;
    const auto cells = sheet_.cells.iter_range(area);
    return cells.begin() != cells.end();
}

}  // namespace orlith_pages
