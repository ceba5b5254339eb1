#pragma once

#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

namespace orlith_ui {

// The chart a command's result names: its "chart" member when that is a
// whole number from 0 to the largest object id.
std::optional<std::uint32_t> chart_of(const nlohmann::json& result);

}  // namespace orlith_ui
