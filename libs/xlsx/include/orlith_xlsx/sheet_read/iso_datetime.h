#pragma once

#include <optional>
#include <string_view>

#include "orlith_core/date.h"

namespace orlith_xlsx::sheet_read {

// The serial of an ISO 8601 date, time or both ("2024-01-01T12:00:00Z", "12:30",
// "T06:00"). A UTC offset after the time is ignored, not applied: the time is taken as
// written. None for a text in no accepted form.
std::optional<double> parse_iso_datetime(std::string_view text, orlith_core::date::DateSystem system);

}  // namespace orlith_xlsx::sheet_read
