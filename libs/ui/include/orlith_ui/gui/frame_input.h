#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "orlith_ui/gui/key.h"

namespace orlith_ui::gui {

// An 8-bit RGBA image, rows from the top.
struct Image {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool operator==(const Image&) const = default;
};

enum class PointerButton : std::uint8_t { Primary, Secondary, Middle };

namespace event {
struct PointerMoved {
    float x = 0, y = 0;
    bool operator==(const PointerMoved&) const = default;
};
struct Button {
    float x = 0, y = 0;
    PointerButton button = PointerButton::Primary;
    bool pressed = false;
    Modifiers modifiers;
    bool operator==(const Button&) const = default;
};
// `key` is the key as the keyboard layout names it; `physical` is the key at that
// place on a US keyboard, which only real keys carry.
struct KeyEvent {
    Key key = Key::Enter;
    bool pressed = false;
    bool repeat = false;
    Modifiers modifiers;
    std::optional<Key> physical;
    bool operator==(const KeyEvent&) const = default;
};
struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};
// The scroll wheel: points to scroll, or, with Ctrl held, lines to zoom by.
struct Wheel {
    float x = 0, y = 0;
    float zoom_lines = 0;
    bool operator==(const Wheel&) const = default;
};
struct Copy {
    bool operator==(const Copy&) const = default;
};
struct Cut {
    bool operator==(const Cut&) const = default;
};
struct Paste {
    std::string text;  // the clipboard's text
    bool operator==(const Paste&) const = default;
};
// The path as the system gave it, bytes unchanged.
struct DroppedFile {
    std::string path;
    bool operator==(const DroppedFile&) const = default;
};
struct Screenshot {
    std::uint64_t id = 0;
    Image image;
    bool operator==(const Screenshot&) const = default;
};
}  // namespace event

using Event = std::variant<event::PointerMoved, event::Button, event::KeyEvent, event::Text, event::Wheel, event::Copy,
                           event::Cut, event::Paste, event::DroppedFile, event::Screenshot>;

// The natural logarithm of the zoom factor one Ctrl+wheel line gives.
inline constexpr float ZOOM_PER_WHEEL_LINE = 0.1f;

// The input of one frame: its events in arrival order and the frame's state.
struct FrameInput {
    std::vector<Event> events;
    float scroll_x = 0, scroll_y = 0;  // points: the frame's wheel events added up
    float zoom_factor = 1.0f;
    Modifiers modifiers;
    double time = 0;        // seconds since the host started
    float time_step = 0;    // seconds since the previous frame
    bool close_requested = false;  // the window's close button or a quit event, this frame
    bool closed_by_user = false;   // ...and it came from the window system, not from a program's quit
    bool focused = false;  // the window holds the keyboard focus

    // Removes the presses of these keys from the events and clears them in the
    // toolkit for the rest of the frame, so that no widget sees them; releases stay.
    void consume_presses(std::initializer_list<Key> keys);
    // Removes the presses of `key` whose modifiers match `pattern` logically, and
    // clears the key in the toolkit for the rest of the frame; true when one went.
    bool consume_key(Modifiers pattern, Key key);
};

// Clears a key pressed this frame in the toolkit, so that no widget sees the press.
void clear_press_in_toolkit(Key key);

// Logical matching of held modifiers against a key pattern: Shift and Option
// (Alt) may be held beyond the pattern, Command and Control must match.
bool matches_logically(Modifiers held, Modifiers pattern) noexcept;

}  // namespace orlith_ui::gui
