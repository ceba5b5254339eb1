#pragma once

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/result.h"
#include "orlith_model/style/style.h"

namespace orlith_model::style {

// What a partial style object (in the style's in-memory JSON form) makes of a
// style: objects merge key by key, recursively, and any other value replaces
// the old one. Fails with the reader's message when the merged value is not a
// style, in which case the caller keeps the style it had.
orlith_core::Result<Style> merge_partial_style(const Style& current, const nlohmann::json& partial);

}  // namespace orlith_model::style
