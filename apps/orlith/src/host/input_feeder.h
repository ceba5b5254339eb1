#pragma once

#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/gui/input_queue.h"

struct ImGuiIO;

namespace orlith::host {

// Scrolling is measured in points; ImGui counts wheel lines.
inline constexpr float POINTS_PER_WHEEL_LINE = 50.0f;

// Maps the interface's keys onto ImGui's named keys; the key-state table is
// indexed by `Key` values.
void map_imgui_keys(ImGuiIO& io);

// The window's one input queue: the frames' events wait behind any left from
// earlier frames, and each frame takes what `gui::InputQueue` hands it, so the
// interface and ImGui's state-based input see the same events in arrival order.
class InputFeeder {
public:
    // Queues `input.events`, puts this frame's share in their place, adds its
    // wheel turns to the frame's scroll and zoom, and applies it to ImGui. With
    // `presses_wait` the share stops before a pointer press, with `letters_act`
    // after each letter. True when events wait for a later frame.
    bool feed(ImGuiIO& io, orlith_ui::gui::FrameInput& input, bool presses_wait = false, bool letters_act = false);

private:
    orlith_ui::gui::InputQueue queue_;
};

}  // namespace orlith::host
