#pragma once

#include <imgui.h>

#include "orlith_ui/a11y/report.h"
#include "orlith_ui/gui/context.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/shown.h"

// Pop-up menus of the toolkit, placed so that they stay inside the window.
namespace orlith_ui::widgets {

// Opens the toolkit's pop-up `id` (in the current id scope) under `anchor`, the control it belongs to.
void open_popup_menu(const char* id, gui::Rect anchor);
// The same, hanging from the pointer.
void open_popup_menu(const char* id);

// Begins the pop-up `id` when it is open, placed by `gui::popup_corner` under its
// anchor (where the toolkit opened it, for one opened without `open_popup_menu`), at the
// size it takes this frame; Escape closes the innermost open pop-up, submenus included. End it with ImGui::EndPopup
// when it returns true.
bool begin_popup_menu(const char* id);

// A submenu entry of the menu being drawn (the toolkit's BeginMenu); true while its
// submenu is open, to be ended with ImGui::EndMenu. After Escape closed a submenu,
// none opens again until the pointer moves.
bool submenu(const char* label);

// The size the toolkit's window of that name takes this frame when it fits its contents
// (as measured last frame); none before its first frame.
gui::Vec2 next_window_size(const char* name);

// The window being drawn, as a rectangle.
gui::Rect current_window_rect();

// An entry of a menu drawn as the toolkit's button: its label at the left, no
// outline, the hover fill behind it; true when clicked.
bool menu_entry_button(const char* label, ImVec2 size);

// A menu's margin between its frame and its entries, whatever window it opens from.
inline ImVec2 menu_padding() { return {8, 6}; }

// Draws `body` in the pop-up `id` while it is open, noting it and its entries among what the frame shows.
// Its submenus take the same margin.
template <typename Body>
void popup_menu(gui::Context& ctx, const char* id, Body body) {
    if (!begin_popup_menu(id)) return;
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, menu_padding());
    gui::MenuRecording recording(ctx.shown, id);
    const a11y::Container menu(ctx, {.role = a11y::Role::Menu}, id);
    body();
    recording.set_rect(current_window_rect());
    ImGui::PopStyleVar();
    ImGui::EndPopup();
}

}  // namespace orlith_ui::widgets
