#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

#include "orlith_ui/dialogs/dialog.h"

namespace orlith_ui::dialogs {

// Builds one kind's dialog from the application and the argument object; none
// when the kind acts on the application instead of opening a dialog.
using Builder = std::optional<Dialog> (*)(SheetApp& app, const nlohmann::json& argument);

std::optional<Dialog> open_zoom(SheetApp& app, const nlohmann::json& argument);

// "percent" read from "preset" when only the preset is there.
void zoom_params(nlohmann::json& params);

}  // namespace orlith_ui::dialogs
