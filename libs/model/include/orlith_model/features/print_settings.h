#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/json/record.h"

namespace orlith_model::features {

enum class Orientation : std::uint8_t { Portrait, Landscape };

// How a sheet prints. PrintSettings{} is the default record of a new sheet.
struct PrintSettings {
    Orientation orientation = Orientation::Portrait;
    std::string paper = "Letter";
    // Inches: left, right, top, bottom, header, footer.
    std::array<float, 6> margins = {0.7f, 0.7f, 0.75f, 0.75f, 0.3f, 0.3f};
    std::optional<orlith_core::addr::RangeRef> print_area;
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

    // The in-memory form a command answers with: keys sorted, margins widened to
    // the doubles equal to the floats.
    nlohmann::json serialize() const;

    bool operator==(const PrintSettings&) const = default;
};

}  // namespace orlith_model::features

template <>
struct orlith_core::json::Enum<orlith_model::features::Orientation> {
    static constexpr std::string_view tags[] = {"Portrait", "Landscape"};
};

// Document form: all 24 keys; each margin written from the float itself ("0.7").
// A margin too large for a float is refused on read.
template <>
struct orlith_core::json::Codec<orlith_model::features::PrintSettings> {
    static void write(Sink& sink, const orlith_model::features::PrintSettings& settings);
    static void read(Source& source, orlith_model::features::PrintSettings& settings);
};
