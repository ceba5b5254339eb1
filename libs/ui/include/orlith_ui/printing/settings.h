#pragma once

#include <nlohmann/json.hpp>

#include "orlith_core/result.h"
#include "orlith_ui/printing/state.h"

namespace orlith_ui::printing {

// The "ui.printSettings" command: changes the given settings all or none, and
// answers with the whole state. `discover` empty: this host finds no printers.
orlith_core::Result<nlohmann::json> settings(State& state, const nlohmann::json& params,
                                             const DiscoveryService& discover);

}  // namespace orlith_ui::printing
