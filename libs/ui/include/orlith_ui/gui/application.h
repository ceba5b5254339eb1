#pragma once

#include <array>

#include "orlith_ui/gui/context.h"

namespace orlith_ui::gui {

// What the host's event loop calls on the interface thread.
class Application {
public:
    virtual ~Application() = default;
    // Before each frame, with the frame's input, which it may change.
    virtual void raw_input_hook(Context& ctx, FrameInput& input) = 0;
    virtual void logic(Context& ctx) = 0;
    virtual void ui(Context& ctx) = 0;
    // Once, when the window closes.
    virtual void on_exit() = 0;
    // Straight-alpha RGBA, each 0 to 1.
    virtual std::array<float, 4> clear_color() const = 0;
};

}  // namespace orlith_ui::gui
