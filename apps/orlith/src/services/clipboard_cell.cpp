#include "services/clipboard_cell.h"

namespace orlith::services {

orlith_core::Result<X11Clipboard*> ClipboardCell::get() {
    if (clipboard_) return clipboard_.get();
    if (failure_) return orlith_core::fail(*failure_);
    auto opened = X11Clipboard::open();
    if (!opened) {
        failure_ = opened.error();
        return orlith_core::fail(*failure_);
    }
    clipboard_ = std::move(opened.value());
    return clipboard_.get();
}

void ClipboardCell::hand_over() {
    if (clipboard_) clipboard_->hand_over();
}

}  // namespace orlith::services
