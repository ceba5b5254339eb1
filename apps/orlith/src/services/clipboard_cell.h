#pragma once

#include <memory>
#include <optional>
#include <string>

#include "services/x11_clipboard.h"

namespace orlith::services {

// The one system clipboard connection, opened on first use and shared by the
// clipboard services and the window host. Interface thread only.
class ClipboardCell {
public:
    // The clipboard, or the reason there is none (kept: the display is not asked twice).
    orlith_core::Result<X11Clipboard*> get();
    // At exit: the copy goes to a clipboard manager, when one runs.
    void hand_over();

private:
    std::unique_ptr<X11Clipboard> clipboard_;
    std::optional<std::string> failure_;
};

}  // namespace orlith::services
