#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_ui/editor/edit_state.h"
#include "orlith_ui/gui/frame_input.h"
#include "orlith_ui/gui/rect.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

// Which keys of the frame the cell editor, the name box and the text-box editor
// take. A consuming probe removes the matching presses so that no text widget
// sees them; a reporting probe only looks.
namespace orlith_ui::editor {

struct Arrows {
    bool up = false, down = false, left = false, right = false, shift = false;
    bool operator==(const Arrows&) const = default;
};

struct EntryKeys {
    bool enter = false, tab = false, escape = false;
    bool option_enter = false, command_enter = false, control_shift_enter = false;
    bool shift = false;  // held in the frame, or on an Enter or Tab press
    bool operator==(const EntryKeys&) const = default;
};

// Reports the arrow presses of the frame and whether Shift is held (or on an arrow press).
Arrows arrow_probe(const gui::FrameInput& input);
// Takes, in this order: Option+Enter (else Option+Control+Enter), Control+Shift+Enter,
// Command+Enter, Enter (Shift allowed), Tab (Shift allowed), Escape.
EntryKeys entry_keys(gui::FrameInput& input);
// Takes F4: cycle the absolute markers of the reference at the caret.
bool anchor_key(gui::FrameInput& input);
// Takes Up and Down pressed without Command or Control, which move through the suggestions.
void suggestion_keys(gui::FrameInput& input);
// Takes the four arrows, with and without Shift.
void arrow_capture(gui::FrameInput& input);
// With a value completion offered, takes a Backspace press and drops the completion.
bool backspace_drops_completion(gui::FrameInput& input, EditState& edit);

// Name box: whether Enter was pressed this frame; removing every Enter event.
bool name_box_enter(const gui::FrameInput& input);
void remove_enter_events(gui::FrameInput& input);
// The name box's drop-down: a button per name, or "No names defined".
void names_dropdown(SheetApp& app, std::span<const std::string> names);
// A name chosen in the drop-down: Go To it and bring the active cell into view.
void go_to_name(SheetApp& app, std::string_view name);

// Text-box editor: "file.saveAs" for Command+Shift+S, else "file.save" for Command+S.
std::optional<std::string_view> save_keys(gui::FrameInput& input);
bool escape_key(gui::FrameInput& input);
// Whether the hover position exists and lies in `rect`, edges included.
bool pointer_inside(gui::Rect rect);
// Whether a button was pressed this frame outside `rect`, or while it is unknown.
bool press_outside(const gui::FrameInput& input, std::optional<gui::Rect> rect);
// Gives up keyboard focus when the text-box editor "orlith.text_box_editor" holds it.
void release_text_box_focus();

// What the grid reads of the frame's input.
struct GridInput {
    float scroll_x = 0, scroll_y = 0;
    float zoom = 1;
    gui::Modifiers modifiers;
    double time = 0;
};
GridInput grid_input(const gui::FrameInput& input);

}  // namespace orlith_ui::editor
