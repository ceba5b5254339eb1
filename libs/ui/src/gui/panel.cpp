#include "orlith_ui/gui/panel.h"

#include <algorithm>
#include <string>

#include "orlith_ui/gui/response.h"

namespace orlith_ui::gui::panel {

namespace {

constexpr float GRIP = 6;  // points around the inner edge that drag it

float clamp_size(const Spec& spec, float size) {
    const float low = std::min(spec.min, spec.max);
    return std::clamp(size, low, std::max(spec.min, spec.max));
}

// The band a resizable panel's inner edge is dragged by, for a strip of `size`.
Rect grip_of(const Rect& remaining, const Spec& spec, float size) {
    switch (spec.side) {
        case Side::Left: {
            const float x = remaining.min.x + size;
            return {{x - GRIP / 2, remaining.min.y}, {x + GRIP / 2, remaining.max.y}};
        }
        case Side::Right: {
            const float x = remaining.max.x - size;
            return {{x - GRIP / 2, remaining.min.y}, {x + GRIP / 2, remaining.max.y}};
        }
        case Side::Bottom: {
            const float y = remaining.max.y - size;
            return {{remaining.min.x, y - GRIP / 2}, {remaining.max.x, y + GRIP / 2}};
        }
    }
    return {};
}

}  // namespace

float size_of(Context& ctx, const Spec& spec) {
    if (!spec.resizable) return spec.size;
    return clamp_size(spec, ctx.memory.kept<float>(spec.id, clamp_size(spec, spec.size)));
}

Rect take(Context& ctx, Rect& remaining, const Spec& spec) {
    float size = size_of(ctx, spec);
    if (spec.resizable) {
        const Response grip = Response::sense(ctx, std::string(spec.id) + "/grip", grip_of(remaining, spec, size));
        if (grip.hovered || grip.dragged)
            ctx.cursor = spec.side == Side::Bottom ? Cursor::ResizeVertical : Cursor::ResizeHorizontal;
        if (grip.dragged) {
            const float delta = spec.side == Side::Left    ? grip.drag_delta.x
                                : spec.side == Side::Right ? -grip.drag_delta.x
                                                           : -grip.drag_delta.y;
            size = clamp_size(spec, size + delta);
            ctx.memory.kept<float>(spec.id) = size;
        }
    }
    Rect strip = remaining;
    switch (spec.side) {
        case Side::Left:
            size = std::clamp(size, 0.0f, std::max(remaining.width(), 0.0f));
            strip.max.x = remaining.min.x + size;
            remaining.min.x = strip.max.x;
            break;
        case Side::Right:
            size = std::clamp(size, 0.0f, std::max(remaining.width(), 0.0f));
            strip.min.x = remaining.max.x - size;
            remaining.max.x = strip.min.x;
            break;
        case Side::Bottom:
            size = std::clamp(size, 0.0f, std::max(remaining.height(), 0.0f));
            strip.min.y = remaining.max.y - size;
            remaining.max.y = strip.min.y;
            break;
    }
    return strip;
}

}  // namespace orlith_ui::gui::panel
