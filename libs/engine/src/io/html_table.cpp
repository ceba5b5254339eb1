/*
 * Builds the lookup that tells the HTML writers which merge covers a cell. The constructor clips
 * each merge to the range, counts its shown rows and enters its position in every band it touches.
 * A lookup then scans the list of one band, and walk() uses the answer to open a cell or skip it.
 */
#include "html_table.h"

#include <algorithm>

namespace orlith_engine::io::html_table {

namespace {

constexpr std::uint32_t BAND_ROWS = 64;

std::optional<RangeRef> clip(const RangeRef& merge, const RangeRef& range) noexcept {
    RangeRef out{{std::max(merge.start.row, range.start.row), std::max(merge.start.col, range.start.col)},
                 {std::min(merge.end.row, range.end.row), std::min(merge.end.col, range.end.col)}};
    // Crossed bounds mean no overlap: merge rows 1 to 3 against range rows 5 to 9 give start 5 and
    // end 3.
    if (out.start.row > out.end.row || out.start.col > out.end.col) return std::nullopt;
    return out;
}

bool holds(const RangeRef& r, std::uint32_t row, std::uint32_t col) noexcept {
    return row >= r.start.row && row <= r.end.row && col >= r.start.col && col <= r.end.col;
}

}  // namespace

MergeIndex::MergeIndex(const Sheet& sheet, const RangeRef& range) : first_row_(range.start.row) {
    // Needs end.row >= start.row, since the subtraction is unsigned. Rows 10 to 73 give 63 / 64 +
    // 1 = 1 band, rows 10 to 74 give 2.
    bands_.resize((range.end.row - range.start.row) / BAND_ROWS + 1);
    for (const RangeRef& merge : sheet.merges) {
        const auto clipped = clip(merge, range);
        if (!clipped) continue;
        MergeSpan span{*clipped, std::nullopt, 0};
        for (std::uint32_t row = clipped->start.row;; ++row) {
            if (!sheet.is_row_hidden(row)) {
                if (!span.anchor_row) span.anchor_row = row;
                ++span.shown_rows;
            }
            // Tested after the body, so a merge that ends at the largest row number still ends the
            // loop.
            if (row == clipped->end.row) break;
        }
        const auto position = static_cast<std::uint32_t>(spans_.size());
        spans_.push_back(span);
        const std::uint32_t last_band = (clipped->end.row - first_row_) / BAND_ROWS;
        // A merge that crosses a band border is listed in each band. Positions are added in rising
        // order, which is what lets at() return the first merge in list order.
        for (std::uint32_t band = (clipped->start.row - first_row_) / BAND_ROWS; band <= last_band; ++band)
            bands_[band].push_back(position);
    }
}

const MergeSpan* MergeIndex::at(std::uint32_t row, std::uint32_t col) const noexcept {
    if (row < first_row_) return nullptr;
    const std::uint32_t band = (row - first_row_) / BAND_ROWS;
    if (band >= bands_.size()) return nullptr;
    for (const std::uint32_t position : bands_[band])
        if (holds(spans_[position].clipped, row, col)) return &spans_[position];
    return nullptr;
}

std::string span_attributes(const MergeSpan& span) {
    // Hidden rows are left out of rowspan, but colspan counts every column: rows 2 to 5 with row 3
    // hidden give rowspan 3.
    return " rowspan=\"" + std::to_string(span.shown_rows) + "\" colspan=\"" +
           std::to_string(span.clipped.end.col - span.clipped.start.col + 1) + "\"";
}

}  // namespace orlith_engine::io::html_table
