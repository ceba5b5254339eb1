#pragma once

#include <optional>

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/printing/state.h"
#include "orlith_ui/services.h"

namespace orlith_ui::printing {

// The "ui.printSettings" handler; none when it declines, and the command goes on to the engine.
std::optional<orlith_core::Result<nlohmann::json>> settings(State& state, const nlohmann::json& params,
                                                            const Services& services);

}  // namespace orlith_ui::printing
