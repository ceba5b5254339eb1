#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"
#include "orlith_model/features/print_settings.h"

namespace orlith_model::sheet {
class Sheet;
}
namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_pages {

// What one print request prints.
struct PrintOptions {
    // Printed in place of the active sheet's own print range.
    std::optional<orlith_core::addr::RangeRef> range{};
    bool all_sheets = false;  // every visible sheet, else the active one
    // true fits each sheet to one page, false turns fitting off, absent follows the sheet.
    std::optional<bool> fit_to_page{};
};

using Band = std::pair<std::uint32_t, std::uint32_t>;  // first and last line, inclusive
using PagePos = std::pair<std::size_t, std::size_t>;   // row band, column band

// The most pages one sheet, and one request, prints.
inline constexpr std::size_t MAX_PAGES = 2000;

// The pages of one printed sheet. Lengths on paper are points; heading sizes
// are sheet pixels.
struct SheetLayout {
    orlith_model::features::PrintSettings settings;
    std::vector<Band> row_bands;  // contiguous, top to bottom
    std::vector<Band> col_bands;  // contiguous, left to right
    std::vector<PagePos> pages;   // down, then over
    std::size_t sheet = 0;
    std::array<float, 4> page_margins{};  // left, right, top, bottom
    std::pair<float, float> hf_margins{};  // header, footer
    std::array<std::uint32_t, 4> range{};  // first row, first column, last row, last column
    std::optional<Band> repeat_rows;
    std::optional<Band> repeat_cols;
    std::pair<float, float> page_size{};  // width, height, orientation applied
    float scale = 1;                      // 1 is 100 %
    float heading_width = 0;
    float heading_height = 0;
    bool use_breaks = true;
};

// Portrait width and height in points of a paper name ("US-Letter", " a4 ").
std::optional<std::pair<float, float>> known_paper(std::string_view name);

// The sheet's print area clipped to its data, else its data widened to its
// pictures, shapes and charts; none for a sheet with neither.
std::optional<orlith_core::addr::RangeRef> print_range(const orlith_model::sheet::Sheet& sheet);

// None only when `sheet` is not a sheet of the workbook.
std::optional<SheetLayout> layout_sheet(const orlith_model::workbook::Workbook& book, std::size_t sheet,
                                        const PrintOptions& options,
                                        std::optional<orlith_core::addr::RangeRef> requested);

// Cuts `layout.range` into row and column bands, at most `limit` in each direction.
std::pair<std::vector<Band>, std::vector<Band>> split_bands(const SheetLayout& layout,
                                                            const orlith_model::sheet::Sheet& sheet,
                                                            std::size_t limit);

// The sheets of a request in print order, MAX_PAGES pages in all.
std::vector<SheetLayout> layouts(const orlith_model::workbook::Workbook& book, const PrintOptions& options);

}  // namespace orlith_pages
