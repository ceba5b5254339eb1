#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"
#include "orlith_functions/ets/timeline.h"

namespace orlith_model::workbook {
class Workbook;
}

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::forecast {

inline constexpr std::string_view FORECAST_ID = "data.forecastSheet";
// The most history rows, and so the most cells a timeline or values line may hold with its header.
inline constexpr std::size_t MAX_HISTORY = 10'000;

// A range text on the sheet it names, else on the active sheet; whole rows or
// columns are cut to the sheet's used range.
orlith_core::Result<std::pair<std::size_t, orlith_core::addr::RangeRef>, EngineError> range_on(
    const Session& session, std::string_view text);

// The cells of a one-column range top to bottom, or of a one-row range left to right.
orlith_core::Result<std::vector<orlith_core::addr::CellRef>, EngineError> line_cells(
    const orlith_core::addr::RangeRef& range);

// A JSON number, or a numeric text whose trailing "%" signs are dropped unscaled.
orlith_core::Result<std::optional<double>, EngineError> number(const nlohmann::json& params, std::string_view key);

// A JSON number, or a number or date text read in the workbook's date system.
orlith_core::Result<std::optional<double>, EngineError> date_param(const nlohmann::json& params,
                                                                   std::string_view key,
                                                                   const orlith_model::workbook::Workbook& wb);

// The forecast steps from the timeline's last point up to `end`, rounded up.
orlith_core::Result<std::uint32_t, EngineError> steps_to(const orlith_functions::ets::Timeline& timeline,
                                                         std::uint32_t max_steps, double end);

}  // namespace orlith_engine::cmd::forecast
