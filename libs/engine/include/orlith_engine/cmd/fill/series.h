#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/cmd/ctx.h"
#include "orlith_engine/error.h"

namespace orlith_engine::fill {

// Fills each row (`rows`) or column of the range from the number in its first
// cell. `type`: "growth", "date", anything else linear; `date_unit`: "weekday",
// "month", "year", anything else days. A lane that passes `stop` ends there.
orlith_core::Result<void, EngineError> series(cmd::Ctx& ctx, std::size_t sheet,
                                              const orlith_core::addr::RangeRef& range, bool rows,
                                              std::string_view type, double step, std::optional<double> stop,
                                              std::string_view date_unit);

}  // namespace orlith_engine::fill
