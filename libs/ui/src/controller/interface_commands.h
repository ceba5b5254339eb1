#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::controller {

// The commands the interface answers itself; none for an identifier that goes to the engine.
std::optional<Outcome<nlohmann::json>> run_interface_command(SheetApp& app, std::string_view id,
                                                             const nlohmann::json& params);

}  // namespace orlith_ui::controller
