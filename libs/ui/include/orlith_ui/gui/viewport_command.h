#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace orlith_ui::gui {

namespace viewport {
struct Close {};
struct CancelClose {};
struct Focus {};
struct InnerSize {
    float width = 0, height = 0;  // points
};
struct Title {
    std::string title;
};
// The framebuffer after this frame, delivered as an event of the next frame.
struct Screenshot {
    std::uint64_t id = 0;
};
// Puts a text field's selection on the system clipboard.
struct CopyText {
    std::string text;
};
// Moves the window with the pointer while the primary button stays down.
struct StartDrag {};
// Restores a maximised window, else maximises it.
struct ToggleMaximized {};
}  // namespace viewport

using ViewportCommand = std::variant<viewport::Close, viewport::CancelClose, viewport::Focus, viewport::InnerSize,
                                     viewport::Title, viewport::Screenshot, viewport::CopyText,
                                     viewport::StartDrag, viewport::ToggleMaximized>;

}  // namespace orlith_ui::gui
