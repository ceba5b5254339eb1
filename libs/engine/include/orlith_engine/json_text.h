#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "orlith_core/json/any.h"

namespace orlith_engine {

// The one-line text of a JSON value the engine hands out: keys ascending,
// floats as the document writes them (5.0, 0.00001, 1e+16; non-finite as
// null), invalid UTF-8 as U+FFFD.
std::string json_text(const nlohmann::json& value);

using orlith_core::json::read_json;
using orlith_core::json::write_json;

}  // namespace orlith_engine
