#pragma once

#include <imgui.h>

#include <optional>
#include <span>
#include <string_view>

#include "orlith_ui/gui/painter.h"
#include "orlith_ui/gui/rect.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/ribbon/ribbon.h"
#include "orlith_ui/widgets/button_form.h"
#include "orlith_ui/widgets/buttons.h"
#include "orlith_ui/widgets/popup_menu.h"

namespace orlith_ui {
struct SheetApp;
}

namespace orlith_ui::ribbon {

// Runs `content` in the popup while it is open, painting through the popup's own
// painter; its buttons take their full forms, whatever form the group opening it has.
template <typename Content>
void in_popup(const char* id, gui::Context& ctx, Content content) {
    widgets::popup_menu(ctx, id, [&] {
        const widgets::ButtonFormScope full(widgets::ButtonForm::Full);
        gui::Painter painter(widgets::current_window_rect());
        content(gui::Surface{ctx, painter});
        gui::emit(painter.shapes(), *ImGui::GetWindowDrawList());
    });
}

// Opens the drop-down `id` under a split button's arrow when the arrow was clicked.
// A press on the arrow while it is open closes it, as the toolkit closes menus,
// so a click toggles it.
void toggle_on_arrow(const char* id, const widgets::Response& arrow);

// A split button, logged as its main part and "<name> arrow".
widgets::SplitResponse split(gui::Surface ui, icons::Icon icon, std::optional<gui::Rgba> swatch,
                             std::string_view tooltip, std::string_view name);

// The badge of a control's own key tip, at the middle of its bottom edge.
void control_keytip(const SheetApp& app, gui::Context& ctx, std::string_view target, gui::Rect rect);
// The badge of the sequence that best leads on to `targets`, at the middle of the bottom edge.
void anchor_keytip(const SheetApp& app, gui::Context& ctx, std::span<const std::string_view> targets,
                   gui::Rect rect);
// The badges of the groups one letter on that lead to `targets`, side by side under the control.
void group_keytips(const SheetApp& app, gui::Context& ctx, std::span<const std::string_view> targets,
                   gui::Rect rect);

// A button drawn as `r` that toggles the menu `id` of `items`, logged as `name`,
// with the badges of the groups its entries are reached through.
void menu_button(SheetApp& app, gui::Surface ui, const widgets::Response& r, std::string_view name, const char* id,
                 std::span<const MenuItem> items);

// A button drawn as `r` that toggles the menu `id`, logged as `name`, with the
// badge of the sequence that best leads on to `targets`.
void anchor_menu_button(SheetApp& app, gui::Surface ui, const widgets::Response& r, std::string_view name,
                        const char* id, std::span<const std::string_view> targets);

// Toggles the menu `id` under `r` on a click. A key-tip focus request for `key`
// is taken instead and opens the menu: a request never closes it.
void toggle_or_claim(SheetApp& app, std::string_view key, const char* id, const widgets::Response& r);

// A big button badged with its own key tip (none for an empty target), logged as `name`; true when clicked.
bool badged_button(SheetApp& app, gui::Surface ui, icons::Icon icon, std::string_view label, std::string_view tooltip,
                   std::string_view name, std::string_view target);

// A plain menu entry whose label is drawn as written, untranslated (a name, a
// function, a paper size); true when clicked.
bool text_entry(std::string_view label);
// A plain menu entry drawn in the interface language and logged by its English; true when clicked.
bool entry(std::string_view english);

}  // namespace orlith_ui::ribbon

namespace orlith_ui::ribbon {

// `in_popup` for a gallery whose popup is exactly `width` wide, whatever it holds.
template <typename Content>
void in_gallery_popup(const char* id, gui::Context& ctx, float width, Content content) {
    ImGui::SetNextWindowSizeConstraints(ImVec2(width, 0), ImVec2(width, FLT_MAX));
    in_popup(id, ctx, content);
}

}  // namespace orlith_ui::ribbon
