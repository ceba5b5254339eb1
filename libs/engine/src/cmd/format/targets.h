#pragma once

#include <cstddef>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/addr.h"
#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::format {

struct FormatTargets {
    std::size_t sheet;
    // Corners in order and inside the sheet: a selection handed in from
    // outside the parameters is not parsed, and the walks rely on both.
    std::vector<orlith_core::addr::RangeRef> ranges;
};

// Corners in order and inside the sheet.
orlith_core::addr::RangeRef within_sheet(const orlith_core::addr::RangeRef& range);

// The sheet and ranges of "sheet", "range"/"cell" (else the selection).
// Refuses without a workbook, and a protected sheet unless it allows
// formatting cells, read from the document's workbook before any change.
orlith_core::Result<FormatTargets, EngineError> format_targets(const Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::format
