#pragma once

#include <deque>
#include <vector>

#include "orlith_ui/gui/frame_input.h"

struct ImGuiIO;

namespace orlith::host {

// Scrolling is measured in points; ImGui counts wheel lines.
inline constexpr float POINTS_PER_WHEEL_LINE = 50.0f;

// Maps the interface's keys onto ImGui's named keys; the key-state table is
// indexed by `Key` values.
void map_imgui_keys(ImGuiIO& io);

// Feeds the frames' events into ImGui's state-based input. A key or button
// that already changed in this frame waits for the next one, so a press and
// its release in one batch reach ImGui in two consecutive frames.
class InputFeeder {
public:
    // Queues the frame's events behind any left from earlier frames and
    // applies what this frame can take. True when events wait for a later frame.
    bool feed(ImGuiIO& io, const orlith_ui::gui::FrameInput& input);

private:
    std::deque<orlith_ui::gui::Event> queue_;
};

}  // namespace orlith::host
