#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlith_model/features/chart_kind.h"
#include "orlith_model/style/style.h"

namespace orlith_engine::cmd {
struct Ctx;
}

namespace orlith_engine::cmd::forecast {

// One history row: a timeline point and its value, missing when the cell held no number.
using HistoryPair = std::pair<double, std::optional<double>>;

// Everything the new sheet is built from, read and checked before the transaction.
struct SheetPlan {
    std::vector<HistoryPair> history;  // sorted by timeline point
    std::size_t fitted = 0;            // leading pairs the model is fit to
    std::vector<double> future;        // one timeline point per forecast step
    std::string options;               // the option arguments, "1,1"
    std::optional<double> confidence;  // none: no confidence bounds
    bool statistics = false;
    orlith_model::features::ChartKind chart = orlith_model::features::ChartKind::Line;
    std::vector<std::string> headers;  // one per table column
    orlith_model::style::NumFmt timeline_format;
    orlith_model::style::NumFmt values_format;
    std::string sheet_name;
    std::string table_name;
    std::uint32_t chart_id = 0;
    std::uint32_t table_id = 0;
};

// Inserts the forecast sheet before the active one and makes it active; gives its index.
std::size_t build_forecast_sheet(Ctx& ctx, const SheetPlan& plan);

}  // namespace orlith_engine::cmd::forecast
