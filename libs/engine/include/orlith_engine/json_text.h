#pragma once

#include <string>

#include <nlohmann/json_fwd.hpp>

namespace orlith_engine {

// The one-line text of a JSON value the engine hands out: keys ascending,
// floats as the document writes them (5.0, 0.00001, 1e+16; non-finite as
// null), invalid UTF-8 as U+FFFD.
std::string json_text(const nlohmann::json& value);

}  // namespace orlith_engine
