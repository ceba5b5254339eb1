#pragma once

#include <memory>
#include <optional>

#include "host/window_host.h"
#include "services/clipboard_cell.h"

namespace orlith::services {

// The window host's plain-text clipboard over the shared connection; none
// without one, so the host keeps GLFW's.
std::optional<host::TextClipboard> text_clipboard(const std::shared_ptr<ClipboardCell>& cell);

}  // namespace orlith::services
