#pragma once

#include <optional>
#include <string_view>

#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui::gui {

// The pointer over one widget rectangle in one frame, read from the frame's
// events. What must outlast a frame (the press, the last click, the pointer)
// sits in the widget's temporary memory entry.
struct Response {
    static constexpr float CLICK_DISTANCE = 6;  // points a press may move and still click
    static constexpr double DOUBLE_CLICK_S = 0.45;

    bool contains_pointer = false;
    bool hovered = false;  // contains it and no press of another widget is held
    std::optional<PointerButton> clicked;  // released within CLICK_DISTANCE of its press
    bool double_clicked = false;
    bool drag_started = false;
    bool dragged = false;
    bool drag_stopped = false;
    Vec2 drag_delta;  // this frame's movement while dragged
    std::optional<Vec2> pointer;
    std::optional<Vec2> press_origin;
    bool primary_down = false, secondary_down = false, middle_down = false;

    // Senses the rectangle for the frame in `ctx.input`; `id` names the widget's memory.
    static Response sense(Context& ctx, std::string_view id, Rect rect);
};

bool contains(Rect rect, Vec2 point) noexcept;

}  // namespace orlith_ui::gui
