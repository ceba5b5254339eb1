/*
 * Applies single-letter shortcuts to the values of the paste special dialog. It walks the frame's
 * events, and for each plain press of C, E, F, T or V it updates the values and takes the press
 * out of the queue, along with the character it typed. The same character may also wait in ImGui's
 * own queue, so it is removed there too; otherwise a text box could still receive it.
 */
#include <imgui.h>

#include <algorithm>
#include <optional>

#include "orlith_ui/dialogs/show.h"
#include "orlith_ui/editor/focus_ids.h"

namespace orlith_ui::dialogs {

using nlohmann::json;

namespace {

// The lower-case letter of a key the dialog answers to.
std::optional<char> letter_of(gui::Key key) {
    switch (key) {
    case gui::Key::C: return 'c';
    case gui::Key::E: return 'e';
    case gui::Key::F: return 'f';
    case gui::Key::T: return 't';
    case gui::Key::V: return 'v';
    default: return std::nullopt;
    }
}

// Matches either case, since Shift or Caps Lock changes the typed text but not the key: 'v' - 'a'
// + 'A' is 'V'.
bool one_letter(const gui::Event& e, char letter) {
    const auto* text = std::get_if<gui::event::Text>(&e);
    return text != nullptr && text->text.size() == 1 &&
           (text->text[0] == letter || text->text[0] == letter - 'a' + 'A');
}

// The toolkit has already queued the frame's characters: the letter goes there too.
void drop_character(char letter) {
    if (ImGui::GetCurrentContext() == nullptr) return;
    auto& queue = ImGui::GetIO().InputQueueCharacters;
    auto* found = std::find_if(queue.begin(), queue.end(), [&](ImWchar c) {
        return c == static_cast<ImWchar>(letter) || c == static_cast<ImWchar>(letter - 'a' + 'A');
    });
    if (found != queue.end()) queue.erase(found);
}

// The default case is 'e', the one other letter that letter_of returns. It flips transpose, and a
// missing or non-true value counts as off, so the first press turns it on.
void act(char letter, json& values) {
    switch (letter) {
    case 'c': values["what"] = "comments"; break;
    case 'f': values["what"] = "formulas"; break;
    case 't': values["what"] = "formats"; break;
    case 'v': values["what"] = "values"; break;
    default: values["transpose"] = !(values.contains("transpose") && values["transpose"] == true); break;
    }
}

}  // namespace

void paste_special_shortcuts(gui::Context& ctx, json& values) {
    // A box holding the keyboard takes its letters as text.
    if (!(ctx.focus.empty() || ctx.has_focus(editor::GRID_FOCUS))) return;
    // act() sets members by name, which the json type refuses on an array, a string or a number.
    if (!values.is_object()) values = json::object();
    auto& events = ctx.input.events;
    // The index moves on only past events that are kept; after an erase the next event already
    // sits at i.
    for (std::size_t i = 0; i < events.size();) {
        const auto* key = std::get_if<gui::event::KeyEvent>(&events[i]);
        const auto letter = key != nullptr ? letter_of(key->key) : std::nullopt;
        const bool counts = letter && key->pressed && !key->modifiers.ctrl && !key->modifiers.command &&
                            !key->modifiers.mac_cmd && !key->modifiers.alt;
        if (!counts) {
            ++i;
            continue;
        }
        // Copied because key points into events and is no longer valid after the erase.
        const gui::Key pressed = key->key;
        // Repeats are removed but not applied, so holding E does not flip transpose back and
        // forth.
        if (!key->repeat) act(*letter, values);
        events.erase(events.begin() + static_cast<std::ptrdiff_t>(i));
        gui::clear_press_in_toolkit(pressed);
        // The text may lie on either side of the press. In [text "v", press V, press C] the press
        // is at 1; erasing it leaves C at 1, and erasing the text then moves C to 0, so i has to
        // step back or C would be skipped.
        const auto text = std::ranges::find_if(events, [&](const gui::Event& e) { return one_letter(e, *letter); });
        if (text != events.end()) {
            // Only a text event after the press can move the index's event.
            if (text - events.begin() < static_cast<std::ptrdiff_t>(i)) --i;
            events.erase(text);
        }
        drop_character(*letter);
    }
}

}  // namespace orlith_ui::dialogs
