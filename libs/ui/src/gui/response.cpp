#include "orlith_ui/gui/response.h"

#include <cmath>
#include <variant>

#include "orlith_ui/gui/pointer_route.h"

namespace orlith_ui::gui {

namespace {

struct Press {
    Vec2 origin;
    PointerButton button = PointerButton::Primary;
    bool dragging = false;
};

struct Click {
    Vec2 at;
    double time = 0;
};

// What a widget remembers of the pointer between frames.
struct Track {
    std::optional<Vec2> pointer;
    std::optional<Press> press;  // a press that began on this widget
    std::optional<Click> last_click;
    bool held[3] = {false, false, false};  // by PointerButton, wherever pressed
};

float distance(Vec2 a, Vec2 b) noexcept { return std::hypot(a.x - b.x, a.y - b.y); }

void moved(Track& track, Response& r, Vec2 to) {
    if (track.press && !track.press->dragging && distance(to, track.press->origin) >= Response::CLICK_DISTANCE) {
        track.press->dragging = true;
        r.drag_started = true;
    }
    if (track.press && track.press->dragging && track.pointer) {
        r.drag_delta.x += to.x - track.pointer->x;
        r.drag_delta.y += to.y - track.pointer->y;
    }
    track.pointer = to;
}

void button(Track& track, Response& r, const event::Button& b, Rect rect, double time, bool reaches) {
    const Vec2 at{b.x, b.y};
    moved(track, r, at);
    track.held[static_cast<int>(b.button)] = b.pressed;
    if (b.pressed) {
        if (!track.press && reaches && contains(rect, at)) track.press = Press{at, b.button, false};
        return;
    }
    if (!track.press || track.press->button != b.button) return;
    const Press press = *track.press;
    track.press.reset();
    if (press.dragging) {
        r.drag_stopped = true;
        return;
    }
    if (distance(at, press.origin) >= Response::CLICK_DISTANCE) return;
    r.clicked = b.button;
    if (track.last_click && time - track.last_click->time < Response::DOUBLE_CLICK_S &&
        distance(at, track.last_click->at) < Response::CLICK_DISTANCE) {
        r.double_clicked = true;
        track.last_click.reset();  // a third click starts a new pair
    } else {
        track.last_click = Click{at, time};
    }
}

}  // namespace

bool contains(Rect rect, Vec2 point) noexcept {
    return point.x >= rect.min.x && point.x < rect.max.x && point.y >= rect.min.y && point.y < rect.max.y;
}

Response Response::sense(Context& ctx, std::string_view id, Rect rect) {
    Track& track = ctx.memory.temp<Track>(id);
    Response r;
    const bool reaches = press_reaches_current_window();
    for (const Event& e : ctx.input.events) {
        if (const auto* move = std::get_if<event::PointerMoved>(&e)) {
            moved(track, r, {move->x, move->y});
        } else if (const auto* b = std::get_if<event::Button>(&e)) {
            button(track, r, *b, rect, ctx.input.time, reaches);
        }
    }
    r.pointer = track.pointer;
    r.contains_pointer = track.pointer && contains(rect, *track.pointer);
    r.primary_down = track.held[0];
    r.secondary_down = track.held[1];
    r.middle_down = track.held[2];
    const bool foreign_press = (r.primary_down || r.secondary_down || r.middle_down) && !track.press;
    r.hovered = r.contains_pointer && !foreign_press;
    r.dragged = track.press && track.press->dragging;
    if (track.press) r.press_origin = track.press->origin;
    return r;
}

}  // namespace orlith_ui::gui
