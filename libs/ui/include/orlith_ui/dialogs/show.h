#pragma once

#include <vector>

#include "orlith_ui/dialogs/dialog.h"
#include "orlith_ui/gui/surface.h"

namespace orlith_ui {
struct SheetApp;
}  // namespace orlith_ui

namespace orlith_ui::dialogs {

// First in the frame: pointer presses inside last frame's dialog window leave
// the frame's events, so the views under it never see them (ImGui still does).
// An open Paste Special dialog's letter keys run here too.
void before_frame(SheetApp& app, gui::Context& ctx);

// Paste Special's letters C, E, F, T and V: each press with no Control,
// Command or Alt leaves the frame's events with its typed letter and, unless
// it repeats, sets "what" or flips "transpose". Nothing while a box has the keyboard.
void paste_special_shortcuts(gui::Context& ctx, nlohmann::json& values);

// Draws the open dialog in its window and carries out OK, Cancel and closing.
void show(SheetApp& app, gui::Context& ctx);

// Links asked for since the first `before` requests go to the host's
// `open_link` when it offers one; else they stay for the frame's owner.
void hand_over_links(SheetApp& app, gui::Context& ctx, std::size_t before);

// The OK and Cancel row. `enter` is this frame's Enter press, which presses OK.
void ok_cancel(gui::Surface ui, Flags& flags, bool enter, std::vector<Item>& items);

// The form's fields, one row each; edits go straight into the values.
void form_fields(gui::Surface ui, Dialog& dialog);

}  // namespace orlith_ui::dialogs
