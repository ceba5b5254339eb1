#pragma once

namespace orlith_ui {

// The host's clipboard, file dialog, link and printing callbacks; this
// platform offers none yet.
struct Services {};

}  // namespace orlith_ui
