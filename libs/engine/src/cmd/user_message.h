#pragma once

#include <string>
#include <string_view>

#include "orlith_engine/error.h"

namespace orlith_engine::cmd {

// An error that shows the user this sentence as it is.
inline EngineError user_message(std::string_view text) { return EngineError(EngineError::Message{std::string(text)}); }

}  // namespace orlith_engine::cmd
