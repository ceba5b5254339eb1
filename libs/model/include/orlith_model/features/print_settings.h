#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_core/addr.h"

namespace orlith_model::features {

enum class Orientation : std::uint8_t { Portrait, Landscape };

// How a sheet prints. PrintSettings{} is the default record of a new sheet.
struct PrintSettings {
    Orientation orientation = Orientation::Portrait;
    std::string paper = "Letter";
    // Inches: left, right, top, bottom, header, footer.
    std::array<double, 6> margins = {0.7, 0.7, 0.75, 0.75, 0.3, 0.3};
    std::optional<orlith_core::addr::RangeRef> print_area;
    // The ranges after the first of a print area of several, as a file gave them; set
    // only beside a print area, and cleared when it is set anew.
    std::vector<orlith_core::addr::RangeRef> more_print_areas;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_rows;  // first, last row index
    std::optional<std::pair<std::uint32_t, std::uint32_t>> title_cols;  // first, last column index
    std::uint16_t scale = 100;                                          // percent
    std::optional<std::pair<std::uint16_t, std::uint16_t>> fit_to;      // pages wide, tall; 0 leaves free
    bool gridlines = false;
    bool headings = false;
    bool center_h = false;
    bool center_v = false;
    std::string header;
    std::string footer;
    std::vector<std::uint32_t> row_breaks;  // the row that starts a new page
    std::vector<std::uint32_t> col_breaks;
    bool different_first = false;
    bool different_odd_even = false;
    std::string first_header;
    std::string first_footer;
    std::string even_header;
    std::string even_footer;
    bool hf_scale_with_doc = true;
    bool hf_align_with_margins = true;

    bool operator==(const PrintSettings&) const = default;
};

}  // namespace orlith_model::features
