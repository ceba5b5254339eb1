#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

// The commands that change what is selected in the active document. None of
// them touches a cell or opens an edit transaction.
namespace orlith_engine::cmd::edit {

// Selects "range" (else "cell") on its sheet, "active" given or the last range's
// first cell active: {"active", "selection"}.
orlith_core::Result<nlohmann::json, EngineError> selection_set(Session& session, const nlohmann::json& params);
// An arrow key: "dr" rows and "dc" columns, over hidden lines and out of merged
// areas; "extend" grows the last range, "jump" runs to the edge of the data.
orlith_core::Result<nlohmann::json, EngineError> selection_move(Session& session, const nlohmann::json& params);
// Enter or Tab inside the last range, wrapping at its edges: {"active"}.
orlith_core::Result<nlohmann::json, EngineError> selection_next(Session& session, const nlohmann::json& params);
// The current region, or the whole sheet when that is already selected: {"selection"}.
orlith_core::Result<nlohmann::json, EngineError> select_all(Session& session, const nlohmann::json& params);
// The block of data around the active cell: {"selection"}.
orlith_core::Result<nlohmann::json, EngineError> select_region(Session& session, const nlohmann::json& params);
// The whole rows (columns) of the last range: {"selection"}.
orlith_core::Result<nlohmann::json, EngineError> select_row(Session& session, const nlohmann::json& params);
orlith_core::Result<nlohmann::json, EngineError> select_col(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
