#pragma once

#include <cstdint>
#include <string_view>

#include "orlith_ui/a11y/tree.h"
#include "orlith_ui/gui/surface.h"
#include "orlith_ui/icons/icon.h"
#include "orlith_ui/widgets/response.h"

// The steps the interface's buttons share, over ImGui's item layout.
namespace orlith_ui::widgets::detail {

// The English text in the frame's interface language.
std::string_view translated(std::string_view english) noexcept;

// Takes a rectangle of this size at the layout's cursor.
gui::Rect reserve(gui::Vec2 size);

// Makes the rectangle an item with click sensing under the id.
Response sense(gui::Rect rect, std::uint32_t id);

// The id of a button from its icon number and English tooltip, under the window's id stack.
std::uint32_t button_id(int icon, std::string_view tooltip);

// Reports the button to the accessibility tree, named by its label or else its
// tooltip; an activation from the tree becomes a click.
void report(gui::Context& ctx, Response& response, a11y::Role role, std::string_view label, std::string_view tooltip,
            std::uint32_t states = 0);

// Shows the translated tooltip, its shortcut hints in the platform's notation, while the
// pointer rests on the last item.
void tooltip(gui::Context& ctx, std::string_view english);

// `pressed` while held, else `hover` while hovered, else nothing.
void paint_background(gui::Surface ui, const Response& response, float radius);

// The rectangle's centre.
gui::Vec2 centre(gui::Rect rect) noexcept;

// A square of this side centred on a point.
gui::Rect square(gui::Vec2 centre, float side) noexcept;

gui::Corners rounded(float radius) noexcept;

// A small button showing `caption`, translated and on one line (empty for the
// icon alone), reported to the accessibility tree as `label` or else the tooltip.
Response small_face(gui::Surface ui, icons::Icon icon, std::string_view caption, std::string_view label,
                    std::string_view tooltip, bool arrow);

}  // namespace orlith_ui::widgets::detail
