#pragma once

#include <cstdint>
#include <optional>

#include "orlith_ui/gui/repaint.h"

namespace orlith::host {

// The frames one frame leaves due without new input. The toolkit measures a
// window on the frame it appears and shows it on the next, and fits a window to
// what the frame before held, so a tooltip, a pop-up or a page that changed size
// is right only a frame or two later; a text field's caret blinks on a clock.
class FrameSettling {
public:
    // Before a frame that input started: it may change the picture again.
    void input_arrived() { settling_frames_ = 0; }
    // After each frame, with the hash of what it drew and whether it took input
    // events: asks for the frames that follow. A frame that took input is always
    // followed by one, which draws what the input changed after it was drawn.
    void after_frame(std::uint64_t picture, bool took_input, orlith_ui::gui::Repaint& repaint);

private:
    std::optional<std::uint64_t> last_picture_;
    int settling_frames_ = 0;  // asked for in a row since the last input or still picture
};

}  // namespace orlith::host
