#pragma once

#include <optional>
#include <string>
#include <string_view>

// The link of a pivot chart to its pivot table: "Sheet!PivotTable1".
namespace orlith_engine::pivot {

struct ChartLink {
    std::string sheet;  // unquoted
    std::string pivot;

    friend bool operator==(const ChartLink&, const ChartLink&) = default;
};

// The sheet and pivot table a link names; a leading "[…]" part is skipped.
// None without a "!" or with either part empty.
std::optional<ChartLink> parse_chart_link(std::string_view text);

}  // namespace orlith_engine::pivot
