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
}  // namespace viewport

using ViewportCommand = std::variant<viewport::Close, viewport::CancelClose, viewport::Focus, viewport::InnerSize,
                                     viewport::Title, viewport::Screenshot, viewport::CopyText>;

}  // namespace orlith_ui::gui
