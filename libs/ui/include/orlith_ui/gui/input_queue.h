#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "orlith_ui/gui/frame_input.h"

namespace orlith_ui::gui {

// The window's input in arrival order, handed out a frame at a time so that
// what one event does is in place before the events after it are read. A frame
// takes events from the front until:
// - a key that acts (Tab, Enter, Escape, the arrows, function keys, a key held
//   with Ctrl, Alt or Command) has been pressed: the cell it commits or the
//   dialog it opens is there before the next character is typed;
// - such a key or a pointer button would change a second time (the toolkit keeps
//   one state per key and frame), or comes with other modifiers than the frame's
//   earlier events (a frame has one modifier state, so a click's release before
//   Ctrl+Z stays plain);
// - a pointer button has been pressed or released: a press is routed by where
//   the pointer is when the frame starts, and a click acts where the pointer is
//   when the frame ends, so nothing may move it on in that frame;
// - the scroll wheel has turned and something else follows: what comes after a
//   scroll meets the sheet where the scroll left it.
// Typed characters, with their keys' presses and releases, and modifier keys do
// not end a frame, so a burst of typing is applied at once; where plain letters
// act (key tips), each letter ends its frame.
class InputQueue {
public:
    void push(std::vector<Event> events);
    // The events of the next frame; empty when nothing waits. With `presses_wait`
    // the frame ends before a pointer press; with `letters_act` after each letter.
    std::vector<Event> next_frame(bool presses_wait = false, bool letters_act = false);
    bool empty() const noexcept { return queue_.empty(); }
    // The modifiers held with the last key or button handed out, none before the first.
    std::optional<Modifiers> last_modifiers() const noexcept { return last_modifiers_; }

private:
    std::deque<Event> queue_;
    std::optional<Modifiers> last_modifiers_;
};

}  // namespace orlith_ui::gui
