/*
 * Filters one frame of input through key-tip mode, where letters and digits pick ribbon targets in
 * sequence. Each text event is first paired with the press that typed it; a Stepper then walks the
 * events in order, changes the shared KeyTips state and collects actions. Texts follow the fate of
 * their presses, and the events are finally split into those kept for the rest of the interface
 * and those consumed. The state lives across frames: it holds the letters typed, the keys whose
 * release is still due and the characters that have not yet arrived.
 */
#include <algorithm>
#include <optional>
#include <string_view>

#include "orlith_ui/keytips/keytips.h"

namespace orlith_ui::keytips {

namespace {

using gui::Key;
using gui::event::KeyEvent;

bool ends_the_mode(Key key) {
    return key == Key::ControlLeft || key == Key::ControlRight || key == Key::AltLeft || key == Key::AltRight ||
           key == Key::SuperLeft || key == Key::SuperRight;
}

bool command_held(const gui::Modifiers& m) { return m.ctrl || m.command || m.mac_cmd; }

// The letter or digit a key types in a key-tip sequence.
std::optional<char> sequence_char(Key key) {
    // Relies on the letters, and below the digits, being consecutive enumerators: two places after
    // A gives 'C'.
    if (key >= Key::A && key <= Key::Z) return static_cast<char>('A' + (static_cast<int>(key) - static_cast<int>(Key::A)));
    if (key >= Key::Num0 && key <= Key::Num9)
        return static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Num0)));
    return std::nullopt;
}

bool types_text(const KeyEvent& key) {
    // Alt and Ctrl presses count too, since such combinations can type a character on some
    // layouts.
    return key.pressed && (sequence_char(key.key) || key.modifiers.alt || command_held(key.modifiers));
}

// For each text event, the key press that typed it: the nearest before it, else
// the nearest after it, looking past the modifier keys' own events.
std::vector<std::optional<std::size_t>> pair_text(const std::vector<gui::Event>& events) {
    std::vector<std::optional<std::size_t>> pair(events.size());
    // Presses already given to a text, so that two texts never claim the same one.
    std::vector<bool> taken(events.size());
    const auto find = [&](std::size_t from, int direction) -> std::optional<std::size_t> {
        for (auto j = static_cast<std::ptrdiff_t>(from) + direction;
             j >= 0 && j < static_cast<std::ptrdiff_t>(events.size()); j += direction) {
            const auto* key = std::get_if<KeyEvent>(&events[static_cast<std::size_t>(j)]);
            if (key != nullptr && gui::is_modifier_key(key->key)) continue;
            // Stops at the first event that is neither a modifier key nor a free typing press,
            // rather than searching past it and pairing a text with an unrelated key.
            if (key == nullptr || !types_text(*key) || taken[static_cast<std::size_t>(j)]) return std::nullopt;
            return static_cast<std::size_t>(j);
        }
        return std::nullopt;
    };
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!std::holds_alternative<gui::event::Text>(events[i])) continue;
        pair[i] = find(i, -1);
        // Looking back comes first: in press A, "a", press B, the text belongs to A. Looking ahead
        // serves a text that comes before its press.
        if (!pair[i]) pair[i] = find(i, +1);
        if (pair[i]) taken[*pair[i]] = true;
    }
    return pair;
}

// The character a letter or digit key types, in either case.
bool same_letter(std::string_view text, char key) {
    return text.size() == 1 && (text[0] == key || (key >= 'A' && key <= 'Z' && text[0] == key - 'A' + 'a'));
}

class Stepper {
public:
    Stepper(KeyTips& state, bool mac, std::vector<Action>& actions) : state_(state), mac_(mac), actions_(actions) {}

    // True when key-tip mode takes the event.
    bool key(const KeyEvent& key) {
        const bool joined = command_held(key.modifiers) || key.modifiers.shift;
        // The Alt key's own event carries the state before it, so its Alt flag says nothing.
        if (!mac_ && key.key == Key::AltLeft && !joined) return lone_alt(key);
        // Another key event spoils a pending lone Alt, so Alt+F followed by releasing Alt does not
        // switch the mode on.
        state_.lone_alt = false;
        // A shortcut or a bare modifier ends the mode and is passed on, so the shortcut still
        // works.
        if (command_held(key.modifiers) || key.modifiers.alt || ends_the_mode(key.key)) {
            state_.end();
            return false;
        }
        // A release is taken only if its press was, so the rest of the interface never sees half
        // of a key stroke.
        if (!key.pressed) return release(key.key);
        if (!press(key)) return false;
        hold(key.key);
        return true;
    }

private:
    bool lone_alt(const KeyEvent& key) {
        if (key.pressed) {
            // Only arms the toggle, which waits for the release; a repeat must not arm it again
            // after another key has cleared it.
            if (!key.repeat) state_.lone_alt = true;
            hold(key.key);
            return true;
        }
        const bool alone = state_.lone_alt;
        std::erase(state_.held, key.key);
        if (alone) state_.toggle();
        return alone;
    }

    bool release(Key key) { return std::erase(state_.held, key) > 0; }

    bool held(Key key) const { return std::ranges::find(state_.held, key) != state_.held.end(); }

    void hold(Key key) {
        if (!held(key)) state_.held.push_back(key);
    }

    bool press(const KeyEvent& key) {
        // A key that is still down is swallowed without acting, so holding a letter cannot step
        // through two levels of tips.
        if ((key.repeat && state_.active) || held(key.key)) return true;
        if (key.key == Key::F10 && !key.modifiers.shift) {
            state_.toggle();
            return true;
        }
        if (!state_.active || key.key == Key::ShiftLeft || key.key == Key::ShiftRight) return false;
        if (key.key == Key::Escape) {
            // Goes back one letter at a time, and leaves the mode once none is left.
            if (state_.typed.empty()) state_.end();
            else state_.typed.pop_back();
            return true;
        }
        // While the mode is active, keys with no letter or digit are swallowed as well, without
        // effect.
        if (const auto c = sequence_char(key.key)) letter(*c);
        return true;
    }

    void letter(char c) {
        std::string candidate = state_.typed + c;
        const auto row = keytip_table::lookup(candidate);
        if (!row) {
            // Kept only if some longer sequence starts this way. Otherwise the letter is ignored
            // and the sequence stays as it was, so a slip does not end the mode.
            if (keytip_table::has_deeper(candidate)) state_.typed = std::move(candidate);
            return;
        }
        switch (row->kind) {
        case keytip_table::Kind::Tab:
            actions_.emplace_back(Action::Tab{row->target});
            // The tab opens at once; the mode stays on only when there are deeper tips to choose
            // from.
            if (keytip_table::has_deeper(candidate)) state_.typed = std::move(candidate);
            else state_.end();
            return;
        case keytip_table::Kind::Group:
            state_.typed = std::move(candidate);
            return;
        default:
            state_.finish(*row, actions_);
        }
    }

    KeyTips& state_;
    bool mac_;
    std::vector<Action>& actions_;
};

bool ends_by_itself(const gui::Event& event) {
    // Only pressing a button ends the mode; its release does not.
    if (const auto* button = std::get_if<gui::event::Button>(&event)) return button->pressed;
    return std::holds_alternative<gui::event::Copy>(event) || std::holds_alternative<gui::event::Cut>(event) ||
           std::holds_alternative<gui::event::Paste>(event);
}

// A frame ends after a letter that acts, which may leave its character to the next:
// the first characters of this frame that the sequence awaited are its own.
std::vector<bool> awaited_characters(KeyTips& state, const std::vector<gui::Event>& events) {
    std::vector<bool> consumed(events.size());
    std::size_t awaited = 0;
    for (std::size_t i = 0; i < events.size() && awaited < state.awaited_text.size(); ++i) {
        if (const auto* text = std::get_if<gui::event::Text>(&events[i])) {
            // Matching stops at the first difference, so a text that merely follows other input is
            // not mistaken for a late one.
            if (!same_letter(text->text, state.awaited_text[awaited])) break;
            consumed[i] = true;
            ++awaited;
        } else if (const auto* key = std::get_if<KeyEvent>(&events[i]); key == nullptr || !gui::is_modifier_key(key->key)) {
            break;
        }
    }
    // Cleared even when nothing matched: a character is awaited for one frame only.
    state.awaited_text.clear();
    return consumed;
}

// The events that pass on, and the texts and presses taken.
void hand_out(Stepped& out, std::vector<gui::Event>& events, const std::vector<bool>& consumed) {
    // Moves the events out, so it must run after everything that still reads them.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!consumed[i]) {
            out.kept.push_back(std::move(events[i]));
        } else if (auto* text = std::get_if<gui::event::Text>(&events[i])) {
            out.consumed_text.push_back(std::move(text->text));
        } else if (const auto* key = std::get_if<KeyEvent>(&events[i]); key != nullptr && key->pressed) {
            // Each pressed key is listed once, even if it repeats within the frame.
            if (std::ranges::find(out.consumed_presses, key->key) == out.consumed_presses.end())
                out.consumed_presses.push_back(key->key);
        }
    }
}

}  // namespace

Stepped step(KeyTips& state, std::vector<gui::Event> events, Facts facts, bool mac) {
    Stepped out;
    // Taken even when the sequence's end opened a dialog that now holds the keyboard.
    std::vector<bool> consumed = awaited_characters(state, events);
    if (!facts.enabled || !facts.focused) {
        // The mode ends and the events pass on, apart from the late characters already marked
        // above.
        state.end();
        hand_out(out, events, consumed);
        return out;
    }
    if (facts.wheel) state.end();
    const auto pair = pair_text(events);
    Stepper stepper(state, mac, out.actions);
    for (std::size_t i = 0; i < events.size(); ++i) {
        const gui::Event& event = events[i];
        if (consumed[i]) {
            continue;
        } else if (ends_by_itself(event)) {
            state.end();
        } else if (std::holds_alternative<gui::event::Text>(event)) {
            state.lone_alt = false;
            // With no press to follow, the text is judged by the mode at this point in the frame;
            // a paired one is settled by the loop below.
            consumed[i] = state.active && !pair[i];
        } else if (const auto* key = std::get_if<KeyEvent>(&event)) {
            consumed[i] = stepper.key(*key);
        }
    }
    // A text goes with its key press, which may come after it.
    std::vector<bool> typed(events.size());
    // Runs after all the keys have been judged, because a text may precede its press and its fate
    // is not known until then.
    for (std::size_t i = 0; i < events.size(); ++i) {
        if (!pair[i]) continue;
        typed[*pair[i]] = true;
        if (consumed[*pair[i]]) consumed[i] = true;
    }
    // A press taken without its text in this frame leaves its character awaited: F pressed now
    // stores 'F', and an "f" at the start of the next frame is consumed instead of reaching a cell
    // or dialog.
    for (std::size_t i = 0; i < events.size(); ++i) {
        const auto* key = std::get_if<KeyEvent>(&events[i]);
        if (consumed[i] && !typed[i] && key != nullptr && key->pressed && !key->repeat && sequence_char(key->key))
            state.awaited_text += *sequence_char(key->key);
    }
    hand_out(out, events, consumed);
    return out;
}

}  // namespace orlith_ui::keytips
