#pragma once

#include "orlith_ui/printing/state.h"

namespace orlith_ui::printing {

// The printer settings panel in the interface language, with the status line below it.
void show(const gui::Context& ctx, State& state, const DiscoveryService& discover);

}  // namespace orlith_ui::printing
