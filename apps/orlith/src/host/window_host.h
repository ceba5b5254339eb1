#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "orlith_core/result.h"
#include "orlith_ui/gui/application.h"
#include "orlith_ui/gui/frame_input.h"

namespace orlith::host {

// The system clipboard's plain text as the application serves it. GLFW's own
// answers other programs only between frames, so a read from the frame could
// wait on itself.
struct TextClipboard {
    std::function<std::optional<std::string>()> read;
    std::function<void(const std::string&)> write;
};

struct WindowDescription {
    std::string title;
    float width = 0, height = 0;          // inner size in points
    float min_width = 0, min_height = 0;
    std::string app_id;                   // the X11 class name
    std::optional<orlith_ui::gui::Image> icon;
    std::optional<TextClipboard> clipboard;  // none: GLFW's
};

// Called once when the window exists; gives the application or a failure text.
using CreateApp =
    std::function<orlith_core::Result<std::unique_ptr<orlith_ui::gui::Application>>(orlith_ui::gui::Context&)>;

// Opens the window and runs the event loop until the application exits the
// process. Returns only when the loop cannot start, with the reason.
std::string run_native(const WindowDescription& description, const CreateApp& create);

}  // namespace orlith::host
