#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "orlith_ui/gui/font_set.h"
#include "orlith_ui/gui/key.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/rgba.h"
#include "orlith_ui/gui/shapes.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui::widgets {

// Bytes [start, end) of the text drawn in `color`.
struct ColorRun {
    std::size_t start = 0, end = 0;
    gui::Rgba color;
};

struct TextFieldOptions {
    gui::FontId font;
    gui::Rgba color = gui::Rgba::opaque(0x000000);  // the text outside the runs
    float width = 100;                              // points
    std::optional<std::uint32_t> max_chars;         // typing and pasting past it are cut short
    // One line scrolled to the caret; Enter, Tab and Escape end the typing and give up the focus.
    bool single_line = false;
    // Taking the focus (a click, a focus request) selects the whole text, so typing replaces
    // it; a caret the owner placed with `place_caret` wins.
    bool select_on_focus = false;
    // With `select_on_focus`: a click still places the caret where it lands.
    bool click_places_caret = false;
    std::string_view hint;  // shown while the text is empty
    std::string_view label;  // the field's name for screen readers; the hint when empty
    bool masked = false;     // each character shown as "*"; nothing is copied or cut
    std::uint32_t rows = 0;  // a fixed height in lines; 0: one line when single-line, else every line
    bool wrap = false;       // several lines: also break where a line passes `width`
    bool ctrl_enter_ends = false;  // several lines: Ctrl+Enter ends the typing as Enter ends a single line
    float min_height = 0;    // points: a press below a short text still lands in the field
    gui::Rgba hint_color = gui::Rgba::opaque(0x8A8A8A);
    gui::Rgba selection_color = gui::Rgba::opaque(0xB3D7FF);
    std::span<const ColorRun> runs;  // in order and apart; a run past the text is cut to it
    gui::TextAlign align = gui::TextAlign::Left;  // each line within `width`, while it fits
};

struct TextFieldResponse {
    gui::Rect rect;
    bool changed = false;       // typing changed the text this frame
    bool pressed = false;       // a primary press landed in the field this frame
    bool gained_focus = false;  // since the field's last frame
    std::optional<gui::Key> ended;  // the Enter, Tab or Escape that gave up the focus (see `ctrl_enter_ends`)
    gui::Modifiers ended_modifiers;  // ...and the modifiers held with it
    std::optional<std::uint32_t> caret;  // in characters, while the field holds the focus
    gui::Vec2 text_end;  // the right end of the last laid-out line, at that line's top
};

// The project's one text field, drawn through the painter and laid out by the
// toolkit's cursor. It types only while `id` holds the focus (`Context::focus`);
// a primary press in it takes the focus. The caret and the selection anchor
// count characters. Copy and cut send the selection as `viewport::CopyText`.
// The handled events leave `ctx.input.events`, so no later widget sees them.
TextFieldResponse text_field(gui::Surface ui, std::string_view id, std::string& text, const TextFieldOptions& options);

// Puts the field's caret at `caret` with nothing selected, from its next drawing on,
// and forgets the field's undo history.
void place_caret(gui::Context& ctx, std::string_view id, std::uint32_t caret);

// Whether the frame being drawn has drawn the field `id` (or placed its caret) so far.
bool field_drawn(gui::Context& ctx, std::string_view id);

// As `place_caret`, at the character nearest `point` where the field is next drawn.
void place_caret_at(gui::Context& ctx, std::string_view id, gui::Vec2 point);

}  // namespace orlith_ui::widgets
