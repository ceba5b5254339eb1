#pragma once

#include <functional>
#include <memory>

#include "orlith_ui/a11y/tree.h"

namespace orlith::a11y {

// Serves the interface's accessibility tree to the desktop's screen readers.
// On a thread of its own, asks the session bus for the accessibility bus; when
// one answers, registers the application there, marks the exchange active and
// serves the newest tree until the bus closes. Without one, the exchange stays
// inactive and nothing else happens. `wake` asks the interface for a frame.
void start_bridge(std::shared_ptr<orlith_ui::a11y::Exchange> exchange, std::function<void()> wake);

}  // namespace orlith::a11y
