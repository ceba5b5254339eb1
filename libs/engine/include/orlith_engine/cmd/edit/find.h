#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_core/text_match.h"
#include "orlith_engine/error.h"

namespace orlith_engine {
struct Session;
}

namespace orlith_engine::cmd::edit {

// The model's find scan needs the same matching, so it lives in core.
using orlith_core::text::matches;
using orlith_core::text::replace_ci;
using orlith_core::text::wildcard;

// A search without a match fails with this text followed by "what".
inline constexpr std::string_view NO_MATCH = "We couldn't find what you were looking for: ";

// Finds "what" in the stored cells of the active sheet or the workbook: every
// match with "all" ({"count", "results"}), else the next match after the
// active cell, wrapping, selected ({"cell", "count", "sheet", "value"}).
orlith_core::Result<nlohmann::json, EngineError> find(Session& session, const nlohmann::json& params);
// Rewrites every matching cell's input text and enters it again, in one
// transaction: {"replaced": matching cells}.
orlith_core::Result<nlohmann::json, EngineError> replace(Session& session, const nlohmann::json& params);

}  // namespace orlith_engine::cmd::edit
