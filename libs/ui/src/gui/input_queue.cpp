#include "orlith_ui/gui/input_queue.h"

#include <bitset>
#include <iterator>
#include <utility>

namespace orlith_ui::gui {

namespace {

// Keys that type a character when nothing but Shift is held.
bool character_key(Key key) noexcept {
    return key == Key::Space || (key >= Key::Colon && key <= Key::Z) || key == Key::IntlBackslash;
}

// A key whose press does something beyond typing its character.
bool key_acts(const event::KeyEvent& key) noexcept {
    if (is_modifier_key(key.key)) return false;
    const Modifiers& m = key.modifiers;
    return m.ctrl || m.alt || m.command || m.mac_cmd || !character_key(key.key);
}

// A key that only types, or only changes what others do: it may come and go
// many times in a frame, whatever Shift does in between.
bool only_types(const event::KeyEvent& key, bool letters_act) noexcept {
    if (is_modifier_key(key.key)) return true;
    return !key_acts(key) && !(letters_act && key.key >= Key::A && key.key <= Key::Z);
}

bool differs_beyond_shift(Modifiers a, Modifiers b) noexcept {
    a.shift = b.shift;
    return a != b;
}

}  // namespace

void InputQueue::push(std::vector<Event> events) {
    queue_.insert(queue_.end(), std::make_move_iterator(events.begin()), std::make_move_iterator(events.end()));
}

std::vector<Event> InputQueue::next_frame(bool presses_wait, bool letters_act) {
    std::vector<Event> frame;
    std::bitset<KEY_COUNT> keys_changed;
    std::bitset<3> buttons_changed;
    std::optional<Modifiers> held;  // the frame's one modifier state
    while (!queue_.empty()) {
        const Event& e = queue_.front();
        bool last = false;
        if (const auto* key = std::get_if<event::KeyEvent>(&e)) {
            const auto index = static_cast<std::size_t>(key->key);
            if (index >= keys_changed.size()) break;
            if (only_types(*key, letters_act)) {
                if (held && differs_beyond_shift(*held, key->modifiers)) break;
            } else {
                if (keys_changed[index] || (held && *held != key->modifiers)) break;
                last = key->pressed;
            }
            keys_changed[index] = true;
            held = last_modifiers_ = key->modifiers;
        } else if (const auto* button = std::get_if<event::Button>(&e)) {
            const auto index = static_cast<std::size_t>(button->button);
            if (buttons_changed[index] || (held && *held != button->modifiers)) break;
            if (button->pressed && presses_wait) break;
            buttons_changed[index] = true;
            last = true;
            held = last_modifiers_ = button->modifiers;
        } else if (std::holds_alternative<event::Wheel>(e)) {
            last = queue_.size() > 1 && !std::holds_alternative<event::Wheel>(queue_[1]);
        }
        frame.push_back(std::move(queue_.front()));
        queue_.pop_front();
        if (last) break;
    }
    return frame;
}

}  // namespace orlith_ui::gui
