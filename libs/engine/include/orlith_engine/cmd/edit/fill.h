#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

// The fill commands: the Fill menu's four directions, the fill-handle drag and the Series dialog.
namespace orlith_engine::cmd::edit {

// Copies the range's first row (column) over the rest, or its last for up
// (left); steps are -1, 0 or 1. A one-line range grows by one line back
// (down and right only); whole columns or rows are cut to the used range.
orlith_core::Result<nlohmann::json, EngineError> fill_dir(Session& session, const nlohmann::json& params,
                                                          int row_step, int col_step);
orlith_core::Result<nlohmann::json, EngineError> fill_down(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> fill_right(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> fill_up(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> fill_left(Session& session, const nlohmann::json& params);

// Extends "source" (else the selection) into "target" in "mode", then selects both.
orlith_core::Result<nlohmann::json, EngineError> auto_fill(Session& session, const nlohmann::json& params);

// Fills each row or column of the range with a series from its first number.
orlith_core::Result<nlohmann::json, EngineError> fill_series(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
