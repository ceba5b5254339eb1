#include "orlith_ui/gui/input_queue.h"

#include <bitset>
#include <iterator>
#include <utility>

namespace orlith_ui::gui {

namespace {

bool modifier_key(Key key) noexcept { return key >= Key::ShiftLeft && key <= Key::SuperRight; }

// Keys that type a character when nothing but Shift is held.
bool character_key(Key key) noexcept {
    return key == Key::Space || (key >= Key::Colon && key <= Key::Z) || key == Key::IntlBackslash;
}

}  // namespace

bool key_acts(const event::KeyEvent& key) noexcept {
    if (modifier_key(key.key)) return false;
    const Modifiers& m = key.modifiers;
    return m.ctrl || m.alt || m.command || m.mac_cmd || !character_key(key.key);
}

void InputQueue::push(std::vector<Event> events) {
    queue_.insert(queue_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

std::vector<Event> InputQueue::next_frame(bool presses_wait) {
    std::vector<Event> frame;
    std::bitset<KEY_COUNT> keys_changed;
    std::bitset<3> buttons_changed;
    std::optional<Modifiers> held;  // the frame's one modifier state
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        bool last = false;
        if (const auto* key = std::get_if<event::KeyEvent>(&e)) {
            const auto index = static_cast<std::size_t>(key->key);
            if (index >= keys_changed.size() || keys_changed[index] || (held && *held != key->modifiers)) break;
            keys_changed[index] = true;
            last = key->pressed && key_acts(*key);
            held = last_modifiers_ = key->modifiers;
        } else if (const auto* button = std::get_if<event::Button>(&e)) {
            const auto index = static_cast<std::size_t>(button->button);
            if (buttons_changed[index] || (held && *held != button->modifiers)) break;
            if (button->pressed && presses_wait) break;
            buttons_changed[index] = true;
            last = true;
            held = last_modifiers_ = button->modifiers;
        }
        frame.push_back(std::move(queue_.front()));
        queue_.pop_front();
        if (last) break;
    }
    return frame;
}

}  // namespace orlith_ui::gui
