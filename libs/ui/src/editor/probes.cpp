/*
 * Turns one frame's input into answers for the cell editor and the controls around it: which keys
 * were pressed, what they stand for and where the pointer is. Functions that take the input as
 * const only look and leave the events for later readers; those that take it as mutable remove
 * what they match. The difference matters because the text field works on the same input later in
 * the frame, and a key left in place can still reach it. A few helpers act on the app or on
 * ImGui's focus instead.
 */
#include "orlith_ui/editor/probes.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <initializer_list>

#include "orlith_ui/sheet_app.h"

namespace orlith_ui::editor {

namespace {

using gui::Key;
using gui::Modifiers;

constexpr Modifiers NONE{};
constexpr Modifiers SHIFT{.shift = true};
constexpr Modifiers OPTION{.alt = true};
constexpr Modifiers OPTION_CONTROL{.alt = true, .ctrl = true};
constexpr Modifiers CONTROL_SHIFT{.ctrl = true, .shift = true};
constexpr Modifiers COMMAND{.command = true};
constexpr Modifiers COMMAND_SHIFT{.shift = true, .command = true};

// Modifiers are ignored and the event stays in place; a release of the key does not count.
bool pressed(const gui::FrameInput& input, Key key) {
    for (const auto& e : input.events)
        if (const auto* k = std::get_if<gui::event::KeyEvent>(&e); k && k->pressed && k->key == key) return true;
    return false;
}

// Synthetic presses carry their modifiers without the frame's held ones.
bool shifted_press(const gui::FrameInput& input, std::initializer_list<Key> keys) {
    for (const auto& e : input.events)
        if (const auto* k = std::get_if<gui::event::KeyEvent>(&e); k && k->pressed && k->modifiers.shift &&
                                                                   std::find(keys.begin(), keys.end(), k->key) != keys.end())
            return true;
    return false;
}

// The second combination is only tried when the first was not found.
bool either(gui::FrameInput& input, Key key, Modifiers first, Modifiers second) {
    return input.consume_key(first, key) || input.consume_key(second, key);
}

}  // namespace

Arrows arrow_probe(const gui::FrameInput& input) {
    return {pressed(input, Key::Up), pressed(input, Key::Down), pressed(input, Key::Left), pressed(input, Key::Right),
            input.modifiers.shift || shifted_press(input, {Key::Up, Key::Down, Key::Left, Key::Right})};
}

EntryKeys entry_keys(gui::FrameInput& input) {
    EntryKeys keys;
    // Read before anything is consumed: the press that shifted_press looks for would otherwise be
    // gone, and a synthetic Shift+Enter would count as plain Enter.
    keys.shift = input.modifiers.shift || shifted_press(input, {Key::Enter, Key::Tab});
    keys.option_enter = either(input, Key::Enter, OPTION, OPTION_CONTROL);
    keys.control_shift_enter = input.consume_key(CONTROL_SHIFT, Key::Enter);
    keys.command_enter = input.consume_key(COMMAND, Key::Enter);
    keys.enter = either(input, Key::Enter, NONE, SHIFT);
    keys.tab = either(input, Key::Tab, NONE, SHIFT);
    keys.escape = input.consume_key(NONE, Key::Escape);
    return keys;
}

bool anchor_key(gui::FrameInput& input) { return input.consume_key(NONE, Key::F4); }

// For use once arrow_probe has reported the press: the arrows have moved the choice in the list
// and must not move the caret too.
void suggestion_keys(gui::FrameInput& input) {
    input.consume_key(NONE, Key::Up);
    input.consume_key(NONE, Key::Down);
}

// Takes plain and shifted arrows out of the input, so the steps they stand for have to be read
// before this call.
void arrow_capture(gui::FrameInput& input) {
    for (const Key key : {Key::Up, Key::Down, Key::Left, Key::Right}) either(input, key, NONE, SHIFT);
}

// Backspace is consumed only while a completion is open. It then drops the proposed rest and
// leaves the typed text whole; otherwise the key stays for the text field.
bool backspace_drops_completion(gui::FrameInput& input, EditState& edit) {
    if (!edit.completion || !input.consume_key(NONE, Key::Backspace)) return false;
    edit.completion.reset();
    return true;
}

bool name_box_enter(const gui::FrameInput& input) { return pressed(input, Key::Enter); }

// Removes releases as well as presses, whatever their modifiers, so a later reader of this input
// finds no Enter at all.
void remove_enter_events(gui::FrameInput& input) {
    std::erase_if(input.events, [](const gui::Event& e) {
        const auto* k = std::get_if<gui::event::KeyEvent>(&e);
        return k && k->key == Key::Enter;
    });
}

void names_dropdown(SheetApp& app, std::span<const std::string> names) {
    if (names.empty()) {
        ImGui::TextUnformatted("No names defined");  // the same in every language
        return;
    }
    for (const std::string& name : names)
        if (ImGui::Selectable(name.c_str())) go_to_name(app, name);
}

void go_to_name(SheetApp& app, std::string_view name) {
    (void)app.run("edit.goTo", {{"reference", name}});
    // The target may lie outside the visible cells, so the grid is asked to bring the active cell
    // into view.
    app.grid.reveal_active = true;
}

std::optional<std::string_view> save_keys(gui::FrameInput& input) {
    // Asked before the plain form, so Command+Shift+S means "save as" however the plain test
    // treats an extra Shift.
    if (input.consume_key(COMMAND_SHIFT, Key::S)) return "file.saveAs";
    if (input.consume_key(COMMAND, Key::S)) return "file.save";
    return std::nullopt;
}

bool escape_key(gui::FrameInput& input) { return input.consume_key(NONE, Key::Escape); }

bool pointer_inside(gui::Rect rect) {
    // Without an ImGui context or a valid mouse position no point can be tested, and the answer is
    // false.
    if (ImGui::GetCurrentContext() == nullptr || !ImGui::IsMousePosValid()) return false;
    const ImVec2 at = ImGui::GetIO().MousePos;
    return at.x >= rect.min.x && at.x <= rect.max.x && at.y >= rect.min.y && at.y <= rect.max.y;
}

bool press_outside(const gui::FrameInput& input, std::optional<gui::Rect> rect) {
    for (const auto& e : input.events) {
        const auto* button = std::get_if<gui::event::Button>(&e);
        if (!button || !button->pressed) continue;
        if (!rect) return true;
        // The first press of the frame decides and later ones are not looked at. A press on the
        // edge counts as inside, and without a rectangle any press counts as outside.
        return button->x < rect->min.x || button->x > rect->max.x || button->y < rect->min.y || button->y > rect->max.y;
    }
    return false;
}

void release_text_box_focus() {
    if (ImGui::GetCurrentContext() == nullptr) return;
    // Zero means that no item is active. GetID hashes the label with the current ID stack, so the
    // ids agree only when this runs in the same window and ID scope as the text box.
    if (ImGui::GetActiveID() != 0 && ImGui::GetActiveID() == ImGui::GetID("orlith.text_box_editor"))
        ImGui::ClearActiveID();
}

GridInput grid_input(const gui::FrameInput& input) {
    return {input.scroll_x, input.scroll_y, input.zoom_factor, input.modifiers, input.time};
}

}  // namespace orlith_ui::editor
