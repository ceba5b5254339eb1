#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::edit {

// Selects what "reference" (else "range") designates: a range, a defined name
// or a table's data body, switching to its sheet; the result of selection_set.
orlith_core::Result<nlohmann::json, EngineError> go_to(Session& session, const nlohmann::json& params);
// Selects every cell of "kind" (default blanks) in the used range, or in the
// rectangle covering a larger selection: {"count", "selection"}.
orlith_core::Result<nlohmann::json, EngineError> go_to_special(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
