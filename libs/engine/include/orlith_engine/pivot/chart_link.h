#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orlith_model/features/series.h"

namespace orlith_model::workbook {
class Workbook;
}

// The link of a pivot chart to its pivot table ("Sheet!PivotTable1"), and the
// series a bound chart takes from the pivot table's report.
namespace orlith_engine::pivot {

struct Output;

struct ChartLink {
    std::string sheet;  // unquoted
    std::string pivot;

    friend bool operator==(const ChartLink&, const ChartLink&) = default;
};

// A chart keeps at most this many points per series, whatever the report's length.
inline constexpr std::size_t MAX_CHART_POINTS = 10'000;

// "{sheet}!{pivot}" with the sheet quoted as references quote it.
std::string chart_link(std::string_view sheet, std::string_view pivot);

// A sheet part trimmed, with its quotes and doubled apostrophes undone.
std::string unquoted_sheet(std::string_view sheet);

// The sheet and pivot table a link names; a leading "[…]" part is skipped.
// None without a "!" or with either part empty.
std::optional<ChartLink> parse_chart_link(std::string_view text);

// The link names that sheet and pivot table, ASCII case ignored.
bool links_to(std::string_view link, std::string_view sheet, std::string_view pivot);

// One series per item column of a report whose top-left cell is (top, left) on
// `sheet`, over its first MAX_CHART_POINTS detail rows.
std::vector<orlith_model::features::Series> chart_series(std::string_view sheet, std::uint32_t top,
                                                         std::uint32_t left, const Output& output);

// Replaces the series of every chart linked to that pivot table; the charts'
// other settings stay.
void rebind_charts(orlith_model::workbook::Workbook& wb, std::string_view sheet, std::string_view pivot,
                   std::uint32_t top, std::uint32_t left, const Output& output);

}  // namespace orlith_engine::pivot
