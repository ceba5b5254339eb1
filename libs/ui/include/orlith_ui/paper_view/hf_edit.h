#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "orlith_pages/page_grid.h"
#include "orlith_model/features/print_settings.h"
#include "orlith_ui/paper_view/axis.h"

// Numbering the page layout view's pages and the header or footer text each shows.
namespace orlith_ui::paper_view {

// A header or footer being edited in place; texts in field form ("&[Page]"), carets in characters.
struct HfEdit {
    std::optional<std::uint32_t> pending_caret;  // the field takes it on its next frame
    std::array<std::string, 3> texts;            // left, centre, right as edited
    std::array<std::string, 3> start;            // as they were when editing began
    std::string saved_tab;                       // the ribbon tab to return to
    std::uint64_t document = 0;                  // the uid of the document it belongs to
    std::uint32_t sheet = 0;
    std::size_t page_row = 0, page_col = 0;
    std::uint32_t section = 1;
    std::uint32_t caret = 0;
    bool footer = false;
    bool focus_request = false;
    std::uint32_t kind = 0;  // 0 default, 1 even, 2 first
};

// The pages that show the printed range: the first page row and column, and how many of each.
struct DataPages {
    std::size_t first_row = 0, rows = 1;
    std::size_t first_col = 0, cols = 1;

    static DataPages of(const orlith_pages::PageGrid& grid) noexcept;
    bool holds(std::size_t row, std::size_t col) const noexcept {
        return row >= first_row && row - first_row < rows && col >= first_col && col - first_col < cols;
    }
    std::size_t count() const noexcept { return rows * cols; }
};

// Pages of the data are numbered down, then over, from 1; any other page counts as page 1.
std::size_t page_number(std::size_t row, std::size_t col, const DataPages& data) noexcept;
// 2 for the first page when it differs, 1 for an even page when they differ, else 0.
std::uint32_t page_kind(std::size_t number, bool different_first, bool different_odd_even) noexcept;
// The sheet's header or footer text that a page of this kind shows.
const std::string& band_text(const orlith_model::features::PrintSettings& print, std::uint32_t kind, bool footer);
// The section (0 left, 1 centre, 2 right) under a plane position across the page in column `col`.
std::uint32_t section_at(double x, const Axis& across, std::size_t col) noexcept;

}  // namespace orlith_ui::paper_view
