#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::edit {

// With "apply" a range text: paints the picked-up formats there, tiling them,
// and selects the painted range. Otherwise picks up the formats of the
// selection's last range ("sticky": true keeps them for more than one paint).
orlith_core::Result<nlohmann::json, EngineError> format_painter(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
